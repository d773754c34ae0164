// Cost of the frame loop: an idle frame of a scene with 200 objects, one complete move through
// the board controller (input to the end of the stuck check), and one frame of the Game scene
// while 16 runes slide. Headless: game logic only, no drawing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/DataController.h"
#include "board/BoardNotation.h"
#include "board/GameManager.h"
#include "board/Moving.h"
#include "engine/Audio.h"
#include "engine/BuiltinComponents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "platform/GameSetup.h"

namespace vantor {
namespace {

struct Headless {
    HeadlessAudio audio;
    std::unique_ptr<Engine> engine;
    std::filesystem::path dir;

    Headless() {
        dir =
            std::filesystem::temp_directory_path() / ("vantor-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        DataController::destroyInstance();
        DataController::setDataDirectory((dir / "data").string());
        Log::setStderr(false);
        EngineConfig config;
        config.assetDir = VANTOR_TEST_ASSETS;
        config.audio = &audio;
        engine = std::make_unique<Engine>(config);
    }
    ~Headless() {
        engine.reset();
        DataController::destroyInstance();
        std::filesystem::remove_all(dir);
    }
    void frame() {
        engine->input().beginFrame();
        engine->step();
    }
};

void BM_IdleFrame200Objects(benchmark::State& state) {
    Headless h;
    registerBuiltinComponents(*h.engine);
    h.engine->loadSceneNow("__bench__");
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 200; ++i) {
        objects.push_back(
            {{"name", std::string("O").append(std::to_string(i))},
             {"space", i % 2 ? "ui" : "world"},
             {"components", {{{"type", i % 3 ? "Image" : "Text"}, {"sprite", "panel"}}}}});
    }
    SceneLoader::loadJson(*h.engine->scene(), {{"objects", objects}});
    h.engine->flushAwake();
    for (auto _ : state)
        h.frame();
}
BENCHMARK(BM_IdleFrame200Objects);

struct GameBench : Headless {
    GameBench() {
        installGame(*engine);
        engine->loadSceneNow("Game");
        for (int i = 0; i < 110; ++i)
            frame();
        Log::clearHistory();
    }
    GameManager& game() { return *GameManager::instance; }
};

// A board that always has a move left in both directions and keeps its shape: every move
// slides runes and merges a pair, and the board is reset outside the timing.
constexpr const char* kBusyBoard = "1 1 2 2 / 3 3 4 4 / 5 5 6 6 / 7 7 . .";

void BM_CompleteMove(benchmark::State& state) {
    GameBench g;
    for (auto _ : state) {
        state.PauseTiming();
        setBoard(g.game(), kBusyBoard);
        g.game().board.stop = false;
        g.game().board.over = 0;
        g.frame();  // releases the runes the last move destroyed, as play does every frame
        state.ResumeTiming();
        g.game().moveBoard(Direction::Right);
        benchmark::DoNotOptimize(g.game().board.k);
    }
}
BENCHMARK(BM_CompleteMove);

void BM_FrameWhile16RunesSlide(benchmark::State& state) {
    GameBench g;
    for (auto _ : state) {
        state.PauseTiming();
        // Every cell holds a rune that is sliding towards a far cell, as at the start of a move.
        setBoard(g.game(), "0 1 2 3 / 4 5 6 7 / 8 9 10 0 / 1 2 3 4");
        for (auto& column : g.game().board.Square) {
            for (GameObject* rune : column) {
                if (auto* moving = rune->getComponent<Moving>()) {
                    rune->setLocalPosition({-3, 0, 0});
                    moving->move = true;
                    moving->_x2 = 3;
                    moving->_y2 = 0;
                }
            }
        }
        state.ResumeTiming();
        g.frame();
    }
}
BENCHMARK(BM_FrameWhile16RunesSlide)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantor
