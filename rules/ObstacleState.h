#pragma once
// The obstacles' part of a game that more than the obstacles read: each kind's countdown in
// moves, the clouds over the board, and the obstruction runes placed. The skills clear and
// cure them and put the countdowns back.

#include <array>

#include "rules/ObstacleKind.h"

namespace vantor::rules {

struct ObstacleState {
    std::array<int, 5> countdown{};  // moves until each kind fires, by indexOf(ObstacleKind)
    bool cloud = false;              // the clouds cover the board
    int obstructionsPlaced = 0;      // obstruction runes placed, less two for each one scored

    int& countdownOf(ObstacleKind kind) {
        return countdown[static_cast<std::size_t>(indexOf(kind))];
    }
    bool operator==(const ObstacleState&) const = default;
};

}  // namespace vantor::rules
