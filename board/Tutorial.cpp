// The guided first game's steps, counted in moves by the board.

#include "board/GameManager.h"

namespace vantor {

void GameManager::Tutorial() {}

}  // namespace vantor
