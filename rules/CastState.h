#pragma once
// The skills' part of a game: the skill whose picker waits for the player's cell, the swap's
// chosen source, and what the waiting cast will cost.

#include <optional>

#include "rules/BoardModel.h"

namespace vantor::rules {

struct CastState {
    int waiting = 0;                // the skill whose picker is open: 2 (the swap) or 4 (deletion)
    std::optional<CellPos> source;  // the swap's source, once picked
    bool freeDelete = false;        // the waiting deletion is the help video's reward: unpaid
    bool clocksStood = false;       // the clocks stood already when the picker took them
    bool tutorial = false;          // the tutorial's casts cost neither mana nor items
    bool operator==(const CastState&) const = default;
};

}  // namespace vantor::rules
