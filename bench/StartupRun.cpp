// Start-up and memory at the menu, each beside its baseline from the same binary: the game
// (platform, engine, game setup, the menu scene) and a bare SDL program on the same drivers
// (SDL's offscreen video with the software renderer, the dummy audio device, a 540 x 960
// window). Each run is a new process of this program, the two kinds in turn; the figures are
// the time from starting the process to its first presented frame (and the CPU its main thread
// used until then, which a busy machine disturbs less), and its resident memory after 5 s at
// that frame (250 frames at 50 per second).
//
//     vantor_startup_run [RUNS]

#include <SDL.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/ChildRuns.h"
#include "bench/OffscreenGame.h"

namespace vantor {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSettleFrames = 250;

// CPU time the main thread has used so far.
double mainThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs `frame` 50 times a second for kSettleFrames frames.
template <typename F>
void settle(F&& frame) {
    auto next = Clock::now();
    for (int i = 0; i < kSettleFrames; ++i) {
        next += std::chrono::milliseconds(20);
        frame();
        std::this_thread::sleep_until(next);
    }
}

int gameChild(int fd) {
    OffscreenGame g;
    g.engine().loadScene("menu");
    g.render();
    reportToParent(fd, "frame", mainThreadCpuMs());
    settle([&] { g.frame(); });
    reportToParent(fd, "rss", static_cast<double>(residentBytes()));
    return 0;
}

int bareChild(int fd) {
    useOffscreenDrivers();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          540, 960, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_AudioDeviceID device = openSilentAudio();
    auto frame = [&] { bareFrame(renderer); };
    frame();
    reportToParent(fd, "frame", mainThreadCpuMs());
    settle(frame);
    reportToParent(fd, "rss", static_cast<double>(residentBytes()));
    SDL_CloseAudioDevice(device);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

struct Run {
    double firstFrameMs = 0;
    double firstFrameCpuMs = 0;  // of the main thread
    double rssMiB = 0;
};

bool runOne(const std::string& self, const char* kind, Run& out) {
    const auto start = Clock::now();
    bool gotRss = false;
    const bool exited = runChild(self, kind, {}, [&](const std::string& name, double value) {
        if (name == "frame") {
            out.firstFrameMs =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            out.firstFrameCpuMs = value;
        } else if (name == "rss") {
            out.rssMiB = value / (1 << 20);
            gotRss = true;
        }
    });
    return gotRss && exited;
}

int parent(const std::string& self, int runs) {
    std::vector<double> gameFrame, bareFrame, gameCpu, bareCpu, gameRss, bareRss, frameRatio,
        cpuRatio, rssRatio;
    for (int i = 0; i < runs; ++i) {
        Run game, bare;
        if (!runOne(self, "game", game) || !runOne(self, "bare", bare)) {
            std::fprintf(stderr, "a child run failed\n");
            return 1;
        }
        gameFrame.push_back(game.firstFrameMs);
        bareFrame.push_back(bare.firstFrameMs);
        gameCpu.push_back(game.firstFrameCpuMs);
        bareCpu.push_back(bare.firstFrameCpuMs);
        cpuRatio.push_back(game.firstFrameCpuMs / bare.firstFrameCpuMs);
        gameRss.push_back(game.rssMiB);
        bareRss.push_back(bare.rssMiB);
        frameRatio.push_back(game.firstFrameMs / bare.firstFrameMs);
        rssRatio.push_back(game.rssMiB / bare.rssMiB);
    }
    std::printf(
        "start-up: %d runs of each, in turn; medians, their ratio, and the median of the\n"
        "ratios taken run by run\n",
        runs);
    std::printf("%-34s %10s %10s %7s %9s\n", "", "game", "bare SDL", "ratio", "by run");
    std::printf("%-34s %7.1f ms %7.1f ms %6.2fx %8.2fx\n", "start to the first (menu) frame",
                median(gameFrame), median(bareFrame), median(gameFrame) / median(bareFrame),
                median(frameRatio));
    std::printf("%-34s %7.1f ms %7.1f ms %6.2fx %8.2fx\n", "  main thread's CPU until then",
                median(gameCpu), median(bareCpu), median(gameCpu) / median(bareCpu),
                median(cpuRatio));
    std::printf("%-34s %6.1f MiB %6.1f MiB %6.2fx %8.2fx\n", "resident memory after 5 s at it",
                median(gameRss), median(bareRss), median(gameRss) / median(bareRss),
                median(rssRatio));
    return 0;
}

}  // namespace
}  // namespace vantor

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        int fd = std::atoi(argv[3]);
        return std::strcmp(argv[2], "game") == 0 ? vantor::gameChild(fd) : vantor::bareChild(fd);
    }
    int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    if (runs < 1) {
        std::fprintf(stderr, "usage: vantor_startup_run [RUNS]\n");
        return 2;
    }
    const std::string self = vantor::selfPath();
    if (self.empty()) return 1;
    return vantor::parent(self, runs);
}
