// Obstacle firing. No obstacle kind is switched on in a plain board game.

#include "board/GameManager.h"

namespace vantor {

void GameManager::MoveGameObstacle() {}
void GameManager::showObstacleIcons() {}
void GameManager::describeObstacles(Binder&) {}

}  // namespace vantor
