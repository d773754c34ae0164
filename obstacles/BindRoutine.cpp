// The bind obstacle: once the runes of the move have arrived, the first free rune is bound in
// its cell (rules/Obstacles). With no free rune left on the board nothing can be played and the
// game ends.

#include "board/GameManager.h"
#include "board/Moving.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "rules/Obstacles.h"

namespace vantor {
namespace {

Routine bindWhenStill(GameManager& game) {
    // The scene's runes slide frame by frame; the board's model is bound once they stand.
    while (game.board.mc != 0)
        co_await nextFrame();
    Log::info("거미줄");
    std::vector<rules::GameEvent> events;
    const bool freeLeft = rules::bindFirstFree(game.board.cells, game.obstacles, events);
    for (const rules::GameEvent& e : events)
        game.showObstacleEvent(e);
    if (!freeLeft) game.gameover();
}

}  // namespace

void GameManager::BindRune() {
    engine().startRoutine(*this, bindWhenStill(*this));
}

void GameManager::BindGame() {
    BindRune();
}

void GameManager::showRuneBound(const rules::GameEvent& bound) {
    const CellPos p = bound.to;
    if (GameObject* rune = board.Square[p.x][p.y]) {
        // A rune the clock binds before its slide has shown to the end stands in its cell now.
        rune->setLocalPosition(cellPosition(p.x, p.y));
        if (auto* moving = rune->getComponent<Moving>()) moving->move = false;
    }
    setBound(p, true);
    if (GameObject* rune = board.Square[p.x][p.y]) engine().playAnimation(*rune, "bind");
    playSound("sfx_bind");
    show("dicon3", true);
    show("MagicFocus5", bound.value >= 3);
}

}  // namespace vantor
