// The game as a player runs it, beside a bare SDL program with the same renderer. The game
// child wires what main wires (the embedded backend in a fresh data directory, the online
// services, the house ads, the sign-in stand-ins) on SDL's offscreen video driver with the
// renderer the platform picks (not the software one the other benchmarks force), runs the
// platform's own loop, and plays: the intro, the title, the notice accepted, a guest's sign-in,
// the menu. Its taps are mouse events pushed into SDL's queue at the buttons' centres, so they
// take the platform's path. The bare child opens a window, an accelerated renderer and an audio
// device and clears and presents 50 times a second. Figures: resident memory 3 s after the title
// shows (the bare program: after 3 s), 5 s after the menu shows (after 8 s), the peak (VmHWM)
// and the CPU of the whole process over 10 s at the menu.
//
//     vantor_player_run [RUNS] [--shots DIR]   (DIR gets title.png and menu.png of the last run)

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/DataController.h"
#include "app/Settings.h"
#include "bench/ChildRuns.h"
#include "bench/OffscreenGame.h"
#include "economy/EconomyComponents.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "online/DesktopSignIn.h"
#include "online/OnlineServices.h"
#include "platform/CurlHttpClient.h"
#include "platform/DesktopAds.h"
#include "platform/GameBackend.h"
#include "platform/GameSetup.h"
#include "platform/SdlPlatform.h"

namespace vantor {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kTitleSeconds = 3, kMenuSeconds = 5, kIdleSeconds = 10, kGiveUpSeconds = 90;

// The most this process has been resident, in bytes.
double peakResidentBytes() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtod(line + 6, nullptr);
    std::fclose(f);
    return kib * 1024;
}

// CPU of all the process's threads so far, in seconds.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Runs the platform's loop (as SdlPlatform::run paces it) until `done` says so.
bool loopUntil(SdlPlatform& platform, Engine& engine, const std::function<bool()>& done) {
    const auto giveUp = Clock::now() + std::chrono::duration<double>(kGiveUpSeconds);
    while (!done()) {
        if (!platform.runOnce(engine) || Clock::now() > giveUp) return false;
        std::this_thread::sleep_for(platform.untilNextFrame());
    }
    return true;
}

bool stayFor(SdlPlatform& platform, Engine& engine, double seconds) {
    const auto start = Clock::now();
    return loopUntil(platform, engine, [&] { return secondsSince(start) >= seconds; });
}

void pushMouse(Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    SDL_PushEvent(&e);
}

// A tap on the named button once it shows: down, 80 ms, up, then 0.4 s to see what it did.
bool tap(SdlPlatform& platform, Engine& engine, const std::string& name) {
    GameObject* button = nullptr;
    if (!loopUntil(platform, engine, [&] {
            button = engine.find(name);
            return button && button->activeInHierarchy() &&
                   engine.controlAt(engine.centreOf(*button)) == button;
        })) {
        std::fprintf(stderr, "player run: %s never showed\n", name.c_str());
        return false;
    }
    const Vec2 at = engine.centreOf(*button);
    pushMouse(SDL_MOUSEBUTTONDOWN, at);
    if (!stayFor(platform, engine, 0.08)) return false;
    pushMouse(SDL_MOUSEBUTTONUP, at);
    return stayFor(platform, engine, 0.4);
}

bool sceneIs(const Engine& engine, const char* name) {
    return engine.scene() && engine.sceneName() == name;
}

// Names the renderer of the process's first window, so the figures say what they measured.
void sayRenderer(const char* who) {
    SDL_RendererInfo info{};
    SDL_Renderer* r = SDL_GetRenderer(SDL_GetWindowFromID(1));
    if (r && SDL_GetRendererInfo(r, &info) == 0)
        std::fprintf(stderr, "player run: the %s draws with SDL's %s renderer\n", who, info.name);
}

void shoot(SdlPlatform& platform, Engine& engine, const char* dir, const char* name) {
    if (!dir) return;
    std::string message;
    if (!platform.screenshot(engine, std::string(dir) + "/" + name + ".png", message))
        std::fprintf(stderr, "player run: %s\n", message.c_str());
}

int gameChild(int fd, const char* shots) {
    useOffscreenDrivers();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vantor-player-" + std::to_string(getpid()));
    const std::string data = (dir / "data").string();
    fs::create_directories(data);
    Log::setStderr(false);
    const std::string assets = VANTOR_TEST_ASSETS;
    if (!Settings::loadForStartup(std::nullopt, assets + "/settings.json").ok()) return 1;
    DataController::setDataDirectory(data);
    int status = 1;
    {
        SdlPlatform platform(540, 960, false);
        if (!platform.error().empty()) return 1;
        EngineConfig config;
        config.assetDir = assets;
        config.dataDir = data;
        config.audio = &platform.audio();
        GameBackend backend;
        OnlineServices::installBackendFactory([&] { return backend.start(data); });
        CurlHttpClient timeHttp;
        installNetworkTime(timeHttp);
        Engine engine(config);
        engine.addFrameHook([] { OnlineServices::pump(); });
        platform.publishRendererFields(engine);
        DesktopSignInProviders providers(engine);
        DesktopAdService ads(engine);
        engine.prefs().open(data + "/prefs.json");
        engine.random().seed(7);
        if (!installGame(engine).empty()) return 1;
        engine.loadScene(firstScene(engine));
        sayRenderer("game");

        auto play = [&] {
            if (!loopUntil(platform, engine, [&] { return sceneIs(engine, "title"); }))
                return false;
            if (!stayFor(platform, engine, kTitleSeconds)) return false;
            reportToParent(fd, "title", static_cast<double>(residentBytes()));
            shoot(platform, engine, shots, "title");
            if (!tap(platform, engine, "AgreeBtn") || !tap(platform, engine, "StartBtn") ||
                !tap(platform, engine, "GuestBtn"))
                return false;
            if (!loopUntil(platform, engine, [&] { return sceneIs(engine, "menu"); })) return false;
            if (!stayFor(platform, engine, kMenuSeconds)) return false;
            reportToParent(fd, "menu", static_cast<double>(residentBytes()));
            const double cpu = processCpuSeconds();
            if (!stayFor(platform, engine, kIdleSeconds)) return false;
            reportToParent(fd, "cpu", (processCpuSeconds() - cpu) / kIdleSeconds);
            shoot(platform, engine, shots, "menu");
            reportToParent(fd, "peak", peakResidentBytes());
            return true;
        };
        if (play())
            status = 0;
        else
            std::fprintf(stderr, "player run: stopped at scene %s\n", engine.sceneName().c_str());
        engine.notifyApplicationQuit();
    }
    DataController::destroyInstance();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}

int bareChild(int fd) {
    useOffscreenDrivers();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return 1;
    SDL_AudioDeviceID device = openSilentAudio();
    sayRenderer("bare program");
    auto next = Clock::now();
    auto stay = [&](double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            next += std::chrono::milliseconds(20);
            bareFrame(renderer);
            std::this_thread::sleep_until(next);
        }
    };
    stay(kTitleSeconds);
    reportToParent(fd, "title", static_cast<double>(residentBytes()));
    stay(kMenuSeconds);
    reportToParent(fd, "menu", static_cast<double>(residentBytes()));
    const double cpu = processCpuSeconds();
    stay(kIdleSeconds);
    reportToParent(fd, "cpu", (processCpuSeconds() - cpu) / kIdleSeconds);
    reportToParent(fd, "peak", peakResidentBytes());
    SDL_CloseAudioDevice(device);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

struct Run {
    double title = 0, menu = 0, peak = 0, cpu = 0;  // MiB, MiB, MiB, share of a core
};

bool runOne(const std::string& self, const char* kind, const char* shots, Run& out) {
    int got = 0;
    const double mib = 1 << 20;
    const bool exited =
        runChild(self, kind, {shots ? shots : ""}, [&](const std::string& name, double value) {
            if (name == "title") out.title = value / mib, ++got;
            if (name == "menu") out.menu = value / mib, ++got;
            if (name == "peak") out.peak = value / mib, ++got;
            if (name == "cpu") out.cpu = value, ++got;
        });
    return got == 4 && exited;
}

int parent(const std::string& self, int runs, const char* shots) {
    std::vector<Run> games, bares;
    for (int i = 0; i < runs; ++i) {
        Run game, bare;
        if (!runOne(self, "game", i + 1 == runs ? shots : nullptr, game) ||
            !runOne(self, "bare", nullptr, bare)) {
            std::fprintf(stderr, "a child run failed\n");
            return 1;
        }
        games.push_back(game);
        bares.push_back(bare);
    }
    auto of = [](const std::vector<Run>& rs, double Run::*field) {
        std::vector<double> v;
        for (const Run& r : rs)
            v.push_back(r.*field);
        return median(v);
    };
    std::printf(
        "player run: the game from its intro through a guest's sign-in to the menu, on the\n"
        "renderer SDL picks, beside a bare SDL program; %d run(s) of each, in turn; medians\n",
        runs);
    std::printf("%-36s %10s %10s %7s %7s\n", "", "game", "bare SDL", "ratio", "target");
    struct Row {
        const char* name;
        double Run::*field;
        const char* target;
    };
    const Row rows[] = {{"resident memory 3 s into the title", &Run::title, ""},
                        {"resident memory 5 s into the menu", &Run::menu, "1.5x"},
                        {"peak resident memory", &Run::peak, "2x"}};
    for (const Row& r : rows) {
        double g = of(games, r.field), b = of(bares, r.field);
        std::printf("%-36s %6.1f MiB %6.1f MiB %6.2fx %7s\n", r.name, g, b, g / b, r.target);
    }
    double g = of(games, &Run::cpu) * 100, b = of(bares, &Run::cpu) * 100;
    std::printf("%-36s %8.1f %% %8.1f %% %6.2fx %7s\n", "CPU idle at the menu (10 s)", g, b, g / b,
                "2x");
    return 0;
}

}  // namespace
}  // namespace vantor

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
        int fd = std::atoi(argv[3]);
        if (std::strcmp(argv[2], "game") == 0)
            return vantor::gameChild(fd, argv[4][0] ? argv[4] : nullptr);
        return vantor::bareChild(fd);
    }
    int runs = 1;
    const char* shots = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc) {
            shots = argv[++i];
        } else {
            runs = std::atoi(argv[i]);
            if (runs < 1) {
                std::fprintf(stderr, "usage: vantor_player_run [RUNS] [--shots DIR]\n");
                return 2;
            }
        }
    }
    const std::string self = vantor::selfPath();
    if (self.empty()) return 1;
    return vantor::parent(self, runs, shots);
}
