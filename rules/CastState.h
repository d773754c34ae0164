#pragma once
// The skills' part of a game: the skill whose picker waits for the player's cell, the swap's
// chosen source, and how the clocks stood when the picker took them.

#include <optional>

#include "rules/BoardModel.h"

namespace vantor::rules {

struct CastState {
    int waiting = 0;                // the skill whose picker is open: 2 (the swap) or 4 (deletion)
    std::optional<CellPos> source;  // the swap's source, once picked
    bool clocksStood = false;       // the clocks stood already when the picker took them
    bool operator==(const CastState&) const = default;
};

}  // namespace vantor::rules
