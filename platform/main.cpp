// vantor: the game. With --headless it runs the same scenes on a virtual clock, driven by a
// scenario script; with --screenshot it renders one picture offscreen.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "app/ChangeScene.h"
#include "app/DataController.h"
#include "app/Settings.h"
#include "economy/EconomyComponents.h"
#include "engine/Audio.h"
#include "engine/Browser.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ScriptRunner.h"
#include "online/DesktopSignIn.h"
#include "online/OnlineServices.h"
#include "platform/Browser.h"
#include "platform/CurlHttpClient.h"
#include "platform/DesktopAds.h"
#include "platform/GameBackend.h"
#include "platform/GameSetup.h"
#include "platform/InstalledData.h"
#include "platform/SdlPlatform.h"
#include "progression/ModeOption.h"

namespace fs = std::filesystem;
using namespace vantor;

namespace {

// Goes to stdout for --help and to stderr after a missing value or an unknown option. The mode
// names and ranges are only text here: parse() keeps the --mode string as given and
// applyModeOption() judges it later.
const char* kUsage =
    "usage: vantor [options]\n"
    "  --data-dir DIR        where the save file and preferences live\n"
    "                        (default: ~/.local/share/vantor)\n"
    "  --settings FILE       deployment settings (default: $VANTOR_SETTINGS or the shipped file)\n"
    "  --seed N              seed the random generator (repeatable runs; else system entropy)\n"
    "  --log                 write the log to stderr and to vantor.log in the data directory\n"
    "  --headless            no window: virtual clock, for scripts and tests\n"
    "  --script FILE|-       run a scenario script (headless or with --screenshot)\n"
    "  --screenshot FILE.png render offscreen and write one picture\n"
    "  --after SECONDS       with --screenshot: game time to run before the picture\n"
    "  --fresh-data          start from an empty data directory (removes its save file;\n"
    "                        files kept aside as damaged stay)\n"
    "  --assets DIR          the game's asset folder (default: $VANTOR_ASSETS or\n"
    "                        share/vantor/assets beside the program's folder)\n"
    "  --mode MODE           open a game of MODE at once: move|time|timeattack|practice|\n"
    "                        tutorial|vantor|campaign:M:L (mission 1-6, level 1-10)\n"
    "  --help, --version\n";

// An empty optional means the option was not given, which keeps --seed 0 distinct from no seed at
// all and lets each default be worked out where it is needed.
struct Options {
    std::optional<std::string> dataDir, settings, script, screenshot, assets, mode;
    std::optional<unsigned> seed;
    double after = 0;
    bool headless = false, log = false, freshData = false;
};

// Parses the command line; exits with status 2 and a message on a malformed one.
Options parse(int argc, char** argv) {
    Options o;
    // Takes the index by reference and moves it onto the value, so the loop does not read that
    // value as an option: for "--seed 7" at index 1 it returns argv[2] and the loop goes on at 3.
    // The next argument is taken whatever it looks like, which lets "--script -" through.
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) {
            std::cerr << "vantor: " << argv[i] << " needs a value\n" << kUsage;
            std::exit(2);
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else if (arg == "--version") {
            std::cout << "vantor " << VANTOR_VERSION << "\n";
            std::exit(0);
        } else if (arg == "--data-dir") {
            o.dataDir = value(i);
        } else if (arg == "--settings") {
            o.settings = value(i);
        } else if (arg == "--script") {
            o.script = value(i);
        } else if (arg == "--screenshot") {
            o.screenshot = value(i);
        } else if (arg == "--assets") {
            o.assets = value(i);
        } else if (arg == "--mode") {
            o.mode = value(i);
        } else if (arg == "--seed") {
            std::string text = value(i);
            char* end = nullptr;
            unsigned long seed = std::strtoul(text.c_str(), &end, 10);
            // strtoul stops at the first character it cannot use, so "12x" leaves end at the x and
            // is refused. Empty text needs its own test, because end then points at the
            // terminating zero just as after a good number.
            if (text.empty() || *end) {
                std::cerr << "vantor: --seed needs a whole number\n";
                std::exit(2);
            }
            o.seed = static_cast<unsigned>(seed);
        } else if (arg == "--after") {
            std::string text = value(i);
            char* end = nullptr;
            o.after = std::strtod(text.c_str(), &end);
            if (text.empty() || *end || o.after < 0) {
                std::cerr << "vantor: --after needs a number of seconds\n";
                std::exit(2);
            }
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--log") {
            o.log = true;
        } else if (arg == "--fresh-data") {
            o.freshData = true;
        } else {
            std::cerr << "vantor: unknown option " << arg << "\n" << kUsage;
            std::exit(2);
        }
    }
    return o;
}

// The seed of the one random generator: --seed for a repeatable run, otherwise the system's
// entropy. A fixed default would give every install the same guest numbers, which collide on
// a shared server.
uint32_t startSeed(const Options& o) {
    if (o.seed) return *o.seed;
    // std::random_device may throw when the system has no source of entropy. The clock's low 32
    // bits then stand in, so the game still starts with a seed that differs between runs.
    try {
        return std::random_device{}();
    } catch (const std::exception& e) {
        Log::warning(std::string("no system entropy for the random seed: ") + e.what());
        return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

std::string defaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise an empty HOME would put the data
    // under /.local at the file system's root. With XDG_DATA_HOME=/data the result is
    // /data/vantor. With neither variable, it is a folder relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/vantor";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/vantor";
    }
    return "vantor-data";
}

// --assets, $VANTOR_ASSETS, else the assets installed beside the program.
std::optional<std::string> assetDir(const Options& o) {
    // A folder named by option or environment is returned without checking that it exists, so an
    // empty result can only come from the last lookup.
    if (o.assets) return *o.assets;
    if (const char* env = std::getenv("VANTOR_ASSETS"); env && *env) return std::string(env);
    return findInstalledData("assets");
}

// The runner's result becomes the exit status of the program; a script file that cannot be opened
// gives 2, as a malformed command line does.
int runScript(Engine& engine, const std::string& path) {
    ScriptRunner runner(engine, std::cout, std::cerr);
    installScriptCommands(runner, engine);
    if (path == "-") return runner.run(std::cin);
    std::ifstream in(path);
    if (!in) {
        std::cerr << "vantor: cannot open script " << path << "\n";
        return 2;
    }
    return runner.run(in);
}

}  // namespace

// Sets up in order of dependence: options, assets, settings, data directory, platform, engine,
// game, and then one of three ways to run. Status 2 stands for options or setup that cannot be
// used, 1 for a platform or screenshot failure; otherwise a script's own status is returned. After
// parse() it leaves by return, not std::exit, so the locals' destructors run.
int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    Log::setStderr(options.log);
    ChangeScene::setKeepLogOutput(options.log);

    const std::optional<std::string> foundAssets = assetDir(options);
    if (!foundAssets) {
        std::cerr << "vantor: cannot find the game's assets in share/vantor/assets beside "
                  << (programDirectory().empty() ? std::string("the program") : programDirectory())
                  << "; name them with --assets DIR\n";
        return 2;
    }
    const std::string assets = *foundAssets;
    auto settings = Settings::loadForStartup(options.settings, assets + "/settings.json");
    if (!settings.ok()) {
        std::cerr << "vantor: " << settings.message() << "\n";
        return 2;
    }

    std::string dataDir = options.dataDir.value_or(defaultDataDir());
    DataController::setDataDirectory(dataDir);
    // Comes after setDataDirectory(), which tells DataController where to clear, and before the
    // directory is created and the preferences are opened. A refusal ends the run before anything
    // is loaded from the old data.
    if (options.freshData) {
        if (auto refused = DataController::clearForFreshStart()) {
            std::cerr << "vantor: --fresh-data: " << *refused << "\n";
            return 2;
        }
    }
    // The error_code overload reports failure here instead of throwing. It also creates missing
    // parent folders, and a directory that already exists is not an error.
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        std::cerr << "vantor: cannot create the data directory " << dataDir << ": " << ec.message()
                  << "\n";
        return 2;
    }
    // With --log the log also goes to a file in the data directory, to read after a session.
    if (options.log) Log::setFile(dataDir + "/vantor.log");

    HeadlessAudio headlessAudio;
    // Stays empty with --headless, and later code tests it to tell whether there is a renderer.
    // Both audio objects are declared before the engine, which is given a pointer to one of them,
    // so they are destroyed after it.
    std::optional<SdlPlatform> platform;
    if (!options.headless) {
        platform.emplace(540, 960, options.screenshot.has_value());
        if (!platform->error().empty()) {
            std::cerr << "vantor: " << platform->error() << "\n";
            return 1;
        }
    }

    EngineConfig config;
    config.assetDir = assets;
    config.dataDir = dataDir;
    config.audio = platform ? &platform->audio() : &headlessAudio;
    GameBackend backend;
    // Only installs the factory; backend.start() runs when the factory is called. The lambda holds
    // references to backend and dataDir, both locals of main, so it must not be called once main
    // has returned.
    OnlineServices::installBackendFactory([&] { return backend.start(dataDir); });
    // The energy and gift timers' clock: it may ask a web server other than the backend.
    CurlHttpClient timeHttp;
    installNetworkTime(timeHttp);
    Engine engine(config);
    engine.addFrameHook([] { OnlineServices::pump(); });
    if (platform) platform->publishRendererFields(engine);
    DesktopSignInProviders providers(engine);
    DesktopAdService ads(engine);
    engine.prefs().open(dataDir + "/prefs.json");
    // Seeded before installGame(), so random numbers drawn from there on follow the chosen seed
    // and a run with --seed can be repeated.
    engine.random().seed(startSeed(options));
    // An empty string means success; any other text is the reason for the failure.
    if (std::string error = installGame(engine); !error.empty()) {
        std::cerr << "vantor: " << error << "\n";
        return 2;
    }

    if (options.mode) {
        std::string error;
        if (!applyModeOption(*options.mode, error)) {
            std::cerr << "vantor: " << error << "\n";
            return 2;
        }
    }
    // Evaluated only when a scene has to be opened, so firstScene() is not asked when a script has
    // already loaded one. With --mode the scene is "Game", set up by applyModeOption() above.
    auto openingScene = [&] { return options.mode ? std::string("Game") : firstScene(engine); };

    int status = 0;
    if (options.headless) {
        if (!options.script) {
            std::cerr << "vantor: --headless needs --script FILE|-\n";
            return 2;
        }
        // Without --mode no scene is loaded here, and the script starts on an engine without an
        // opening scene.
        if (options.mode) engine.loadScene(openingScene());
        status = runScript(engine, *options.script);
    } else if (options.screenshot) {
        if (options.script) {
            status = runScript(engine, *options.script);
            if (status != 0) return status;
        }
        // A scene the script left open is the one pictured; the opening scene is loaded only if
        // there is none.
        if (!engine.scene()) engine.loadScene(openingScene());
        // Rounds to the nearest whole frame, so a quotient like 49.9999 does not lose one. If a
        // frame lasted 0.02 seconds, --after 1 would run 50 steps. The default of 0 runs none.
        long frames = std::lround(options.after / Engine::kFrameSeconds);
        for (long i = 0; i < frames; ++i) {
            // No window loop runs in this branch, so each step is driven by hand, with the input's
            // frame begun before the step that reads it.
            engine.input().beginFrame();
            engine.step();
        }
        std::string message;
        if (!platform->screenshot(engine, *options.screenshot, message)) {
            std::cerr << "vantor: " << message << "\n";
            return 1;
        }
    } else {
        // Installed only for play in a window; the headless and screenshot branches leave the
        // opener unset here, so this code gives them no way to start the system's browser.
        Browser::setOpener(openInSystemBrowser);
        engine.loadScene(openingScene());
        platform->run(engine);
    }
    return status;
}
