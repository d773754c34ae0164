// The game as the skills' rules read it, and what a cast changed taken into it. The skills
// decide on the rules' state (rules/Casts.h); the board shows it.

#include "board/GameManager.h"
#include "rules/GameState.h"

namespace vantor {

bool GameManager::castingOver() const {
    return state.over || board.stop || board.over != 0;
}

rules::GameState GameManager::castingState() const {
    rules::GameState s = state;
    s.over = castingOver();
    return s;
}

// The cells follow the events as they are shown (the shuffle's runes come back a frame later),
// the clocks' stop as the pickers' hold showed it, and the X-blocks' check comes 0.3 s after a
// deletion (XblockChk), as it always has; the rest is the rules'.
void GameManager::takeCastState(const rules::GameState& next) {
    const bool endedByCast = next.over && !castingOver();
    const BoardModel shown = board.cells;
    const bool paused = board.pause;
    const bool over = state.over;
    const int xblockChk = obstacles.xblockChk;
    state = next;
    board.cells = shown;
    board.pause = paused;
    state.over = over || endedByCast;
    obstacles.xblockChk = xblockChk;
    if (endedByCast) board.over = 1;
}

}  // namespace vantor
