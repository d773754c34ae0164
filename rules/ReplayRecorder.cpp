/*
 * Collects the inputs the rules take, in the order given, and finish makes a replay of them with
 * the end state's score and time. Moves and pauses go through record, which only judges them and
 * leaves the playing to the caller; play does both.
 */
#include "rules/ReplayRecorder.h"

#include "rules/PlayInput.h"

namespace vantor::rules {

ReplayRecorder::ReplayRecorder(const Selection& selection, std::uint32_t seed) {
    replay_.selection = selection;
    replay_.seed = seed;
}

void ReplayRecorder::move(const GameState& state, Direction direction, int atMs) {
    record(state, inputOf(direction), atMs);
}

void ReplayRecorder::setPaused(const GameState& state, bool paused, int atMs) {
    record(state, paused ? InputKind::Pause : InputKind::Resume, atMs);
}

PlayedInput ReplayRecorder::play(const GameState& state, const ReplayInput& input, Random& random) {
    PlayedInput played = playInput(state, input, random);
    if (!played.refusal) keep(input);
    return played;
}

void ReplayRecorder::record(const GameState& state, InputKind kind, int atMs) {
    // Judged on the game before the input, so `state` must be the one from before the move or
    // pause was played.
    if (inputRefusal(tick(state, atMs).state, kind)) return;
    std::vector<ReplayInput>& inputs = replay_.inputs;
    // A pause and a resume in the same millisecond change nothing: neither is kept.
    const auto clocks = [](InputKind k) { return k == InputKind::Pause || k == InputKind::Resume; };
    if (clocks(kind) && !inputs.empty() && inputs.back().atMs == atMs &&
        clocks(inputs.back().kind)) {
        inputs.pop_back();
        return;
    }
    keep({kind, atMs});
}

void ReplayRecorder::keep(const ReplayInput& input) {
    if (replay_.inputs.size() >= kMaxReplayInputs) {
        // From here on the record lacks an input and could play to another game, so finish gives
        // none.
        overflowed_ = true;
        return;
    }
    replay_.inputs.push_back(input);
}

std::optional<Replay> ReplayRecorder::finish(const GameState& end) const {
    if (overflowed_) return std::nullopt;
    Replay replay = replay_;
    replay.claimedScore = end.score;
    replay.endMs = end.nowMs;
    return replay;
}

}  // namespace vantor::rules
