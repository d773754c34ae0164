#pragma once
// One input of a game played on the rules, the same way wherever a game is played from its
// inputs: the board (through its recorder), the server's check and the watched game.

#include "engine/Random.h"
#include "rules/GameState.h"
#include "rules/Replay.h"

namespace vantor::rules {

// Why the rules do not take a move or a change of the clocks' stop `kind` in `ticked` (the
// game at the input's time, after tick): "while the game is over", "... is paused" or
// "... runs" (a resume while running); nullptr when they take it. Any input after the end is
// refused the same way; the others are judged by what they do (playInput).
const char* inputRefusal(const GameState& ticked, InputKind kind);

struct PlayedInput {
    Step step;                      // the game after the input (only the clocks ran, if refused)
    const char* refusal = nullptr;  // why the rules did not take it; nullptr when they did
};

// Plays `input` on `state`. A cast, a cancel, the help video or a page closed that changes
// nothing (a cast the rules refuse, a cancel with no picker open ...) is refused: its events
// (a CastRefused) are kept for the board to show, and a recorder leaves it out. A refused choice
// of a picker closes the picker: that changes the game, and is taken.
PlayedInput playInput(const GameState& state, const ReplayInput& input, Random& random);

}  // namespace vantor::rules
