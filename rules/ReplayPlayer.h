#pragma once
// Plays a recorded game forward on its game clock, for watching it: the game as it stood at
// any time, and what happened on the way there, input by input as it was played. A viewer
// advances it by the frames' time (times a speed) and shows the events.

#include <cstddef>
#include <vector>

#include "engine/Random.h"
#include "rules/GameState.h"
#include "rules/Replay.h"

namespace vantor::rules {

class ReplayPlayer {
public:
    explicit ReplayPlayer(const Replay& replay);

    // The game at time 0, and the events of its start (the two start runes).
    const std::vector<GameEvent>& startEvents() const { return startEvents_; }
    // Plays every input at or before `atMs`, then the clocks to it (never past the end);
    // the events in order. Times before the last one asked play nothing.
    std::vector<GameEvent> advanceTo(int atMs);

    const GameState& state() const { return state_; }
    int nowMs() const { return nowMs_; }
    int endMs() const { return replay_.endMs; }
    // Every input has been played and the clock has reached the end.
    bool finished() const { return next_ == replay_.inputs.size() && nowMs_ >= replay_.endMs; }

private:
    Replay replay_;
    Random random_;
    GameState state_;
    std::vector<GameEvent> startEvents_;
    std::size_t next_ = 0;
    int nowMs_ = 0;
};

}  // namespace vantor::rules
