// The game as the skills' rules read it, and what a cast changed taken into it. The skills
// decide on the rules' state (rules/Casts.h); the board shows it. The obstacles' fields are
// still the scene's (GameManager::obstacles): they are read in and written back here.

#include "board/GameManager.h"
#include "rules/GameState.h"

namespace vantor {

bool GameManager::castingOver() const {
    return state.over || board.stop || board.over != 0;
}

rules::GameState GameManager::castingState() const {
    rules::GameState s = state;
    s.over = castingOver();
    ObstacleState o = obstacles;
    for (ObstacleKind kind : kObstacleKinds) {
        const auto i = static_cast<std::size_t>(indexOf(kind));
        s.obstaclesOn[i] = o.switchOf(kind) != 0;
        s.obstacles.countdown[i] = o.countdownOf(kind);
    }
    s.obstacles.cloud = obstacles.smokecount == 1;
    s.obstacles.obstructionsPlaced = obstacles.banghaecount;
    return s;
}

// The cells follow the events as they are shown (the shuffle's runes come back a frame later),
// and the clocks' stop as the pickers' hold showed it; the rest is the rules'.
void GameManager::takeCastState(const rules::GameState& next) {
    const bool endedByCast = next.over && !castingOver();
    const BoardModel shown = board.cells;
    const bool paused = board.pause;
    const rules::GameState before = state;
    state = next;
    board.cells = shown;
    board.pause = paused;
    state.over = before.over || endedByCast;
    if (endedByCast) board.over = 1;
    state.obstaclesOn = before.obstaclesOn;
    state.obstacles = before.obstacles;
    for (ObstacleKind kind : kObstacleKinds)
        obstacles.countdownOf(kind) =
            next.obstacles.countdown[static_cast<std::size_t>(indexOf(kind))];
    obstacles.banghaecount = next.obstacles.obstructionsPlaced;
    if (!next.obstacles.cloud && obstacles.smokecount == 1) obstacles.smokecount = 0;
}

}  // namespace vantor
