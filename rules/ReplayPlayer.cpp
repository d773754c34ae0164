/*
 * Replays a recorded game in stages: the constructor starts it from the seed, and each advanceTo
 * plays the inputs now due, drawing on the same generator from call to call.
 */
#include "rules/ReplayPlayer.h"

#include <algorithm>

#include "rules/PlayInput.h"

namespace vantor::rules {

ReplayPlayer::ReplayPlayer(const Replay& replay) : replay_(replay), random_(replay.seed) {
    Step step = start(replay_.selection, random_);
    state_ = std::move(step.state);
    startEvents_ = std::move(step.events);
}

std::vector<GameEvent> ReplayPlayer::advanceTo(int atMs) {
    std::vector<GameEvent> events;
    atMs = std::min(atMs, replay_.endMs);
    auto take = [&](Step step) {
        state_ = std::move(step.state);
        events.insert(events.end(), step.events.begin(), step.events.end());
    };
    while (next_ < replay_.inputs.size() && replay_.inputs[next_].atMs <= atMs) {
        take(playInput(state_, replay_.inputs[next_++], random_).step);
    }
    // Skipped when the inputs have already brought the clocks to `atMs`, or when an earlier time
    // is asked for.
    if (atMs > state_.nowMs) take(tick(state_, atMs));
    nowMs_ = std::max(nowMs_, atMs);
    return events;
}

}  // namespace vantor::rules
