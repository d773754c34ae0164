#pragma once
// Records a game as it is played: the inputs the rules take, each with its time on the game
// clock, into the replay that the server plays again before it ranks the game. Each input is
// handed over with the game state it is played on; one the rules do not take (a swipe after
// the end or while paused, a pause while paused) is left out, as it changes nothing, so that
// the replay always plays again to the game the player saw.

#include <cstdint>
#include <optional>

#include "engine/Random.h"
#include "rules/GameState.h"
#include "rules/PlayInput.h"
#include "rules/Replay.h"

namespace vantor::rules {

class ReplayRecorder {
public:
    ReplayRecorder() = default;
    ReplayRecorder(const Selection& selection, std::uint32_t seed);

    // `state` is the game before the input; `atMs` the game clock of the input.
    void move(const GameState& state, Direction direction, int atMs);
    void setPaused(const GameState& state, bool paused, int atMs);
    // Any other input (a cast, a cancel, the help video ...): plays it on `state` with the
    // game's generator, keeps it if the rules take it, and gives what it did.
    PlayedInput play(const GameState& state, const ReplayInput& input, Random& random);

    // The replay of the game that ended as `end`: its score and its clock are what it claims.
    // Nothing for a game of more inputs than a replay holds (it cannot be ranked).
    std::optional<Replay> finish(const GameState& end) const;
    const Replay& replay() const { return replay_; }

private:
    void record(const GameState& state, InputKind kind, int atMs);
    void keep(const ReplayInput& input);

    Replay replay_;
    bool overflowed_ = false;
};

}  // namespace vantor::rules
