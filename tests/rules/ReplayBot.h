#pragma once
// A player for tests and benchmarks: plays a game on the rules alone, a swipe every `gapMs`,
// the one that leaves the most empty cells (down, left, right, up first on a tie), and records
// it as the game would.

#include "engine/Random.h"
#include "rules/Replay.h"

namespace vantor::testing {

inline rules::Replay playByBot(const rules::Selection& selection, std::uint32_t seed,
                               int gapMs = 400, int maxMoves = 100000) {
    Random random(seed);
    rules::GameState state = rules::start(selection, random).state;
    rules::Replay replay;
    replay.selection = selection;
    replay.seed = seed;
    replay.inputs.push_back({rules::InputKind::Resume, 0});
    state = rules::setPaused(state, false, 0).state;
    int now = 0;
    for (int moves = 0; moves < maxMoves && !state.over; ++moves) {
        now += gapMs;
        Direction chosen = Direction::Up;
        int most = -1;
        for (Direction d : {Direction::Down, Direction::Left, Direction::Right, Direction::Up}) {
            const MoveResult result = state.board.move(d);
            const int empty = result.moved() ? result.board.emptyCount() : -1;
            if (empty > most) most = empty, chosen = d;
        }
        state = rules::playMove(state, chosen, now, random).state;
        replay.inputs.push_back({rules::inputOf(chosen), now});
    }
    replay.endMs = state.nowMs;
    replay.claimedScore = state.score;
    return replay;
}

}  // namespace vantor::testing
