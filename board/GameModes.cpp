// Modes, limits and the end of a game. A free game has no limit: it ends when no move is
// left, which shows the game-set panel and closes input.

#include "board/GameManager.h"
#include "engine/Binder.h"
#include "engine/Engine.h"

namespace vantor {

void GameManager::GameSelection() { mode.gamemode = 0; }
void GameManager::modeStartSteps() {}
void GameManager::timegame() {}
void GameManager::movegame() {}
void GameManager::BounsGame() {}
void GameManager::GameRule2() {}
void GameManager::ClearChk() {}

void GameManager::showGameSet() {
    board.stop = true;
    show("GameSetUI", true);
}

void GameManager::gameover() {
    board.over = 1;
    showGameSet();
}

void GameManager::describeModes(Binder&) {}

}  // namespace vantor
