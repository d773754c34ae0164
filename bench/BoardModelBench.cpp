// The board's rules alone: one move on the model (slides, merges, the list of steps) and the
// stuck check after it, on the same busy board as the complete move through the controller;
// and the same move as a whole step of the game's rules (merges scored, the spawn and every
// after-move step, the events), on the game state alone.

#include <benchmark/benchmark.h>

#include "engine/Random.h"
#include "rules/BoardModel.h"
#include "rules/BoardText.h"
#include "rules/GameState.h"
#include "rules/MissionCodes.h"

namespace vantor {
namespace {

void BM_ModelMoveAndStuckCheck(benchmark::State& state) {
    BoardModel board;
    parseBoard("1 1 2 2 / 3 3 4 4 / 5 5 6 6 / 7 7 . .", board);
    for (auto _ : state) {
        benchmark::DoNotOptimize(board);
        MoveResult result = board.move(Direction::Right);
        bool stuck = result.board.stuck();
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(stuck);
    }
}
BENCHMARK(BM_ModelMoveAndStuckCheck);

void BM_GameStatePlayMove(benchmark::State& state) {
    Random random(1);
    rules::GameState game = rules::start({MissionCode::kMoveMode, 0, 1}, random).state;
    parseBoard("1 1 2 2 / 3 3 4 4 / 5 5 6 6 / 7 7 . .", game.board);
    game.paused = false;
    for (auto _ : state) {
        rules::Step step = rules::playMove(game, Direction::Right, 1000, random);
        benchmark::DoNotOptimize(step);
    }
}
BENCHMARK(BM_GameStatePlayMove);

}  // namespace
}  // namespace vantor
