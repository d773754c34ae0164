// A scripted play run: 3,000 rendered frames of the Game scene at 50 frames per second (move
// mode; an arrow key every 12 frames from a seeded generator; a new game 2 s after each result
// panel), on SDL's offscreen driver with the software renderer at 540 x 960. Prints the frame times
// and how resident memory moves after the first 300 frames, and, as the baseline of the same run,
// the frame time of a bare SDL loop (clear and present) on the same driver, beside the 20 ms frame
// budget.
//
//     vantor_play_run [FRAMES]

#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "bench/OffscreenGame.h"
#include "board/GameManager.h"
#include "engine/Input.h"
#include "platform/SdlRenderer.h"
#include "progression/ModeOption.h"

namespace vantor {
namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    size_t at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

// CPU time of this thread: what a frame cost the main thread, whatever else the machine runs.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double mib(size_t bytes) {
    return static_cast<double>(bytes) / (1 << 20);
}

void printTimes(const char* what, const std::vector<double>& ms) {
    std::printf("%-44s p50 %6.2f ms   p95 %6.2f ms   max %6.2f ms\n", what, percentile(ms, 0.5),
                percentile(ms, 0.95), *std::max_element(ms.begin(), ms.end()));
}

int playRun(int frames) {
    constexpr int kWarmFrames = 300;
    std::vector<double> times, cpuTimes;
    size_t rssWarm = 0, rssEnd = 0, rssPeak = 0;
    int games = 1;
    SpriteCache::Stats cache;
    {
        OffscreenGame g;
        std::string error;
        if (!applyModeOption("move", error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        g.engine().loadSceneNow("Game");
        std::mt19937 random(7);
        const Key keys[] = {Key::Left, Key::Right, Key::Up, Key::Down};
        int resultFrames = 0;
        auto next = Clock::now();
        for (int i = 0; i < frames; ++i) {
            // At 50 frames per second, as play runs: the sound and the synthesis keep pace.
            std::this_thread::sleep_until(next);
            next += std::chrono::milliseconds(20);
            auto start = Clock::now();
            double cpuStart = threadCpuMs();
            g.engine().input().beginFrame();
            if (i % 12 == 0) g.engine().input().keyPressed(keys[random() % 4]);
            g.engine().step();
            g.render();
            times.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            cpuTimes.push_back(threadCpuMs() - cpuStart);
            GameManager* game = GameManager::instance;
            resultFrames = game && game->mode.resultShown ? resultFrames + 1 : 0;
            if (resultFrames == 100) {
                g.engine().loadScene("Game");
                ++games;
            }
            if (i + 1 == kWarmFrames) rssWarm = residentBytes();
            if (i % 50 == 0) rssPeak = std::max(rssPeak, residentBytes());
        }
        rssEnd = residentBytes();
        rssPeak = std::max(rssPeak, rssEnd);
        cache = g.platform().drawer().stats().sprites;
    }

    // The baseline, on the same driver: a bare SDL loop that clears and presents.
    std::vector<double> bare;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        for (int i = 0; i < frames; ++i) {
            auto start = Clock::now();
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
            bare.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }

    std::printf("play run: %d frames of the Game scene, %d games (move mode, seed 7)\n", frames,
                games);
    printTimes("frame (step + draw + present), wall", times);
    printTimes("the same, main thread CPU", cpuTimes);
    if (!bare.empty()) printTimes("baseline: bare SDL frame (clear + present)", bare);
    std::printf("%-44s 20 ms (50 frames per second)\n", "frame budget");
    std::printf(
        "resident memory: %.1f MiB at frame %d, %.1f MiB at frame %d, peak %.1f MiB: "
        "growth %.1f MiB\n",
        mib(rssWarm), kWarmFrames, mib(rssEnd), frames, mib(rssPeak), mib(rssEnd) - mib(rssWarm));
    std::printf("sprite cache: %zu textures, %.1f of %.1f MiB, %ld evicted\n", cache.textures,
                mib(cache.bytes), mib(cache.limit), cache.evictions);
    return 0;
}

}  // namespace
}  // namespace vantor

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 3000;
    if (frames < 301) {
        std::fprintf(stderr, "usage: vantor_play_run [FRAMES > 300]\n");
        return 2;
    }
    return vantor::playRun(frames);
}
