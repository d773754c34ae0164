// The board's rules alone: one move on the model (slides, merges, the list of steps) and the
// stuck check after it, on the same busy board as the complete move through the controller.

#include <benchmark/benchmark.h>

#include "board/BoardModel.h"
#include "board/BoardNotation.h"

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

}  // namespace
}  // namespace vantor
