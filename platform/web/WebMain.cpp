// vantor in a browser: the same scenes as the desktop, in an SDL2 canvas. The data directory is
// IndexedDB (read before the first scene, written back after every save), the backend is the
// server the page came from, and the frame loop is the browser's animation frame.

#include <emscripten.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/ChangeScene.h"
#include "app/DataController.h"
#include "app/Settings.h"
#include "economy/AsyncDateHeader.h"
#include "engine/Ads.h"
#include "engine/Browser.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ScriptRunner.h"
#include "engine/StorageWrites.h"
#include "online/BackendClient.h"
#include "online/DesktopSignIn.h"
#include "online/OnlineServices.h"
#include "online/SignInProviders.h"
#include "platform/DesktopAds.h"
#include "platform/GameSetup.h"
#include "platform/SdlPlatform.h"
#include "platform/SdlRenderer.h"
#include "platform/web/FetchHttpClient.h"

using namespace vantor;

namespace {

// IndexedDB is mounted at /data. The save file sits beside the data directory ("DIR" +
// "Data.json"), so the directory is a folder inside the mount and both are kept.
constexpr const char* kMount = "/data";
constexpr const char* kDataDir = "/data/vantor";
constexpr const char* kAssetDir = "/assets";

// Everything the running game holds, made once the saved data has been read.
struct WebGame {
    FetchHttpClient http;
    std::unique_ptr<BackendClient> backend;
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<DesktopSignInPanel> signIn;
    unsigned long syncedWrites = 0;
    bool syncing = false;
    unsigned long drawn = 0;  // passes of the loop that ran a frame, and so drew one
    bool fullFontsAsked = false;
    bool fontsFull = false;  // the full fonts have arrived and draw the texts
};
WebGame* game = nullptr;

std::string pageOrigin() {
    char* origin = emscripten_run_script_string("location.origin");
    return origin ? origin : "";
}

// The files written since the last sync go to IndexedDB, one sync at a time; a write during a
// sync is taken by the next one.
void syncDataIfWritten() {
    if (game->syncing || storageWrites() == game->syncedWrites) return;
    game->syncing = true;
    game->syncedWrites = storageWrites();
    EM_ASM({
        FS.syncfs(
            false, function(error) {
                if (error) console.error('vantor: saving to IndexedDB failed: ' + error);
                Module._vantor_synced();
            });
    });
}

// The package's fonts hold the game's own characters and the common Hangul syllables. A name
// being typed may need any syllable: the first text field to take the focus brings the full
// fonts from the server, and the texts are drawn with them from their arrival on.
void fetchFullFontsForTyping() {
    if (game->fullFontsAsked || !game->engine->textInputActive()) return;
    game->fullFontsAsked = true;
    // The page's fetchFullFonts writes them to /fonts/full and calls vantor_full_fonts.
    EM_ASM({ Module.fetchFullFonts(); });
}

void frame() {
    const long before = game->engine->frameCount();
    const bool going = game->platform->runOnce(*game->engine);
    if (game->engine->frameCount() != before) ++game->drawn;
    fetchFullFontsForTyping();
    if (!going) {
        game->engine->notifyApplicationQuit();
        emscripten_cancel_main_loop();
    }
    syncDataIfWritten();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void vantor_synced() {
    if (game) game->syncing = false;
}

EMSCRIPTEN_KEEPALIVE void vantor_full_fonts() {
    if (!game || !game->platform) return;
    game->platform->drawer().useFonts(
        {"/fonts/full/NanumGothic.ttf", "/fonts/full/NanumGothicBold.ttf"});
    game->fontsFull = true;
}

// Called once IndexedDB's copy of the data directory has been read into the file system.
EMSCRIPTEN_KEEPALIVE void vantor_start() {
    // "?log" in the address keeps the log on, in the browser's console, as --log does.
    const bool log = emscripten_run_script_int("/[?&]log(=|&|$)/.test(location.search) ? 1 : 0");
    Log::setStderr(log);
    ChangeScene::setKeepLogOutput(log);
    auto settings =
        Settings::loadForStartup(std::nullopt, std::string(kAssetDir) + "/settings.json");
    if (!settings.ok()) {
        Log::error("vantor: " + settings.message());
        return;
    }
    // The backend is the server that sent the page: one origin, no cross-origin requests.
    Settings deployed = Settings::current();
    if (deployed.BackendUrl.empty()) deployed.BackendUrl = pageOrigin();
    Settings::install(deployed);
    DataController::setDataDirectory(kDataDir);
    std::error_code ec;
    std::filesystem::create_directories(kDataDir, ec);

    game = new WebGame;
    game->platform = std::make_unique<SdlPlatform>(540, 960, false);
    if (!game->platform->error().empty()) {
        Log::error("vantor: " + game->platform->error());
        return;
    }
    const std::chrono::milliseconds timeout(
        deployed.backendTimeoutMilliseconds().value_or(BackendClient::kDefaultTimeout.count()));
    game->backend = std::make_unique<BackendClient>(game->http, deployed.BackendUrl,
                                                    deployed.BackendTitleId, timeout);
    OnlineServices::installBackendFactory([] { return game->backend.get(); });
    // The time is asked now, long before a timer needs it, and kept up to date from then on.
    auto time = std::make_unique<AsyncDateHeaderSource>(game->http, [] {
        return networkTimeUrl(Settings::current().NetworkTimeUrl, game->backend->baseUrl());
    });
    time->poll();
    NetworkTime::install(std::move(time));

    EngineConfig config;
    config.assetDir = kAssetDir;
    config.dataDir = kDataDir;
    config.audio = &game->platform->audio();
    game->engine = std::make_unique<Engine>(config);
    Engine& engine = *game->engine;
    engine.addFrameHook([] { OnlineServices::pump(); });
    game->platform->publishRendererFields(engine);
    game->signIn = std::make_unique<DesktopSignInPanel>(engine);
    SignInProviders::install(std::make_unique<DesktopGoogleSignIn>(*game->signIn),
                             std::make_unique<DesktopFacebookSignIn>(*game->signIn));
    Ads::install(std::make_unique<DesktopAds>(engine));
    engine.prefs().open(std::string(kDataDir) + "/prefs.json");
    if (std::string error = installGame(engine); !error.empty()) {
        Log::error("vantor: " + error);
        return;
    }
    Browser::setOpener([](const std::string& url) {
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
        EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
        return true;
    });
    game->syncedWrites = storageWrites();
    engine.loadScene(firstScene(engine));
    emscripten_set_main_loop(frame, 0, false);
    EM_ASM({
        if (Module.onGameStarted) Module.onGameStarted();
    });
}

// Seeds the one random generator, as --seed does on the desktop.
EMSCRIPTEN_KEEPALIVE void vantor_seed(unsigned seed) {
    if (game && game->engine) game->engine->random().seed(seed);
}

// Runs a scenario script on the game as it stands (the desktop's --headless --script) and
// returns what it printed and its status; for the browser test, which compares the two builds.
EMSCRIPTEN_KEEPALIVE const char* vantor_script(const char* text) {
    static std::string output;
    if (!game || !game->engine) return "no game";
    std::istringstream script(text ? text : "");
    std::ostringstream out, err;
    // A script's frames are virtual ones of a fiftieth of a second, as in a headless run; the
    // loop's last pass may have left another real step behind.
    game->engine->setUnscaledDeltaTime(static_cast<float>(Engine::kFrameSeconds));
    ScriptRunner runner(*game->engine, out, err);
    installScriptCommands(runner, *game->engine);
    const int status = runner.run(script);
    output = out.str() + err.str() + "status " + std::to_string(status) + "\n";
    return output.c_str();
}

// "FRAMES DRAWN FONTS": the engine's frames and the pictures drawn so far, for the frame rate,
// and which fonts draw the texts ("cut" or "full").
EMSCRIPTEN_KEEPALIVE const char* vantor_frames() {
    static std::string counts;
    counts = game && game->engine
                 ? std::to_string(game->engine->frameCount()) + " " + std::to_string(game->drawn) +
                       (game->fontsFull ? " full" : " cut")
                 : "0 0 cut";
    return counts.c_str();
}

// Where an object is drawn, "x y width height" in the canvas's pixels (origin top left), or
// "" when it is not shown: the browser test presses controls where a player sees them.
EMSCRIPTEN_KEEPALIVE const char* vantor_where(const char* name) {
    static std::string where;
    where.clear();
    GameObject* object = game && game->engine ? game->engine->find(name ? name : "") : nullptr;
    if (!object) return "";
    const Rect r = game->engine->screenRect(*object);
    where = std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
            std::to_string(r.h);
    return where.c_str();
}

}  // extern "C"

int main() {
    // The save and the preferences live in IndexedDB: read them back before anything starts.
    EM_ASM(
        {
            FS.mkdir(UTF8ToString($0));
            FS.mount(IDBFS, {}, UTF8ToString($0));
            FS.syncfs(
                true, function(error) {
                    if (error) console.error('vantor: reading the saved data failed: ' + error);
                    Module._vantor_start();
                });
        },
        kMount);
    return 0;
}
