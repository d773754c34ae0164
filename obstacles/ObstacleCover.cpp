// The two obstacles that hide the board without taking a cell, fired by their handlers as
// rules/Obstacles plays them: black darkens every free rune so its level cannot be read, and
// two clouds drift over randomly drawn cells.

#include "board/GameManager.h"
#include "rules/Obstacles.h"

namespace vantor {

void GameManager::BlackGame() {
    std::vector<rules::GameEvent> events;
    // With no free rune the countdown stays run out and black fires again after the next move.
    rules::fireBlack(board.cells, obstacles, events);
    for (const rules::GameEvent& e : events)
        showObstacleEvent(e);
}

void GameManager::CloudGame() {
    std::vector<rules::GameEvent> events;
    rules::fireClouds(obstacles, gameRandom(), events);
    showClouds();
}

}  // namespace vantor
