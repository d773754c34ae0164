#pragma once
// Plays a recorded game again on the rules alone and judges it: the inputs legal in their
// state, their times never going back and no faster than a player can swipe, the game over at its
// end time with the score it claims. The server runs this before it ranks a score; nothing here
// knows of accounts or storage.

#include <cstdint>
#include <optional>
#include <string>

#include "rules/GameState.h"
#include "rules/PlayInput.h"
#include "rules/Replay.h"

namespace vantor::rules {

// Two moves closer than this are faster than the game takes them: three frames of 60 per
// second (the scene takes a new swipe while the last one's runes still slide, so this is below
// the four frames a one-cell slide lasts).
constexpr int kMinMoveIntervalMs = 50;

enum class ReplayCheck {
    Passed,
    TimesNotIncreasing,  // an input before the one before it, or the end before the last input
                         // (a pause or resume may share its millisecond with the next input)
    TooFast,             // two moves closer than kMinMoveIntervalMs
    IllegalInput,        // a move while paused or after the end, a pause while paused, a cast
                         // the rules refuse ... (rules/PlayInput.h)
    NotOver,             // the game has not ended at the replay's end time
    ScoreMismatch,       // the score played is not the one claimed
};

const char* checkName(ReplayCheck check);

struct ReplayVerdict {
    ReplayCheck check = ReplayCheck::Passed;
    std::string message;  // what failed, for the player's log; empty when passed
    GameState state;      // the game as played up to the failure, or to its end
};

// Inputs after the end, or an end beyond kMaxReplayClockMs, are refused before anything plays.
ReplayVerdict playReplay(const Replay& replay);

// A statistic that a finished game ranks on, as the game writes it.
struct RankedValue {
    const char* statistic;
    int value;
};
// Time attack cleared at its goal rune: 600 less the whole seconds played. The Vantor mode
// cleared: its score. Nothing for any other game.
std::optional<RankedValue> rankedValueOf(const GameState& state);

}  // namespace vantor::rules
