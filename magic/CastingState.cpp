// The game as the skills' rules read it, built from the board's fields, and what a cast changed
// taken back into them. The skills decide on this state (rules/Casts.h); the board shows it.

#include <cmath>

#include "board/GameManager.h"
#include "rules/GameState.h"

namespace vantor {

rules::GameState GameManager::castingState() const {
    rules::GameState s;
    s.board = board.cells;
    s.paused = board.pause;
    s.over = board.stop || board.over != 0;
    s.gamemode = mode.gamemode;
    s.moveCounter = mode.moveCounter;
    s.timeLeftMs = static_cast<int>(std::lround(static_cast<double>(mode.timeCost) * 1000));
    s.levelclearrune = mode.levelclearrune;
    s.clearrune = scoring.clearrune;
    s.score = scoring.score;
    s.mp = mana.mp;
    ObstacleState o = obstacles;
    for (ObstacleKind kind : kObstacleKinds) {
        const auto i = static_cast<std::size_t>(indexOf(kind));
        s.obstaclesOn[i] = o.switchOf(kind) != 0;
        s.obstacles.countdown[i] = o.countdownOf(kind);
    }
    s.obstacles.cloud = obstacles.smokecount == 1;
    s.obstacles.obstructionsPlaced = obstacles.banghaecount;
    s.casts = mana.casts;
    s.tutorial = tutorial;
    return s;
}

// The board's cells, the limits and the mana follow the events as they are shown; what no
// object shows is taken here.
void GameManager::takeCastState(const rules::GameState& s) {
    mana.casts = s.casts;
    tutorial.adv = s.tutorial.adv;  // the help video's deletion, used up
    for (ObstacleKind kind : kObstacleKinds)
        obstacles.countdownOf(kind) =
            s.obstacles.countdown[static_cast<std::size_t>(indexOf(kind))];
    obstacles.banghaecount = s.obstacles.obstructionsPlaced;
    if (!s.obstacles.cloud && obstacles.smokecount == 1) obstacles.smokecount = 0;
    if (s.over && !board.stop) board.over = 1;
}

}  // namespace vantor
