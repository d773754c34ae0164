// The bind obstacle: once the runes of the move have arrived, the first free rune is bound in
// its cell. With no free rune left on the board nothing can be played and the game ends.

#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Widgets.h"

namespace vantor {
namespace {

Routine bindWhenStill(GameManager& game) {
    while (game.board.mc != 0)
        co_await nextFrame();
    Log::info("거미줄");
    Engine& engine = game.engine();
    std::vector<CellPos> free = game.board.cells.freeRunes();
    if (!free.empty()) {
        CellPos p = free.front();
        game.setBound(p, true);
        if (GameObject* rune = game.board.Square[p.x][p.y]) engine.playAnimation(*rune, "bind");
        if (GameObject* sound = engine.findAny("sfx_bind")) {
            if (auto* source = sound->getComponent<AudioSource>()) source->play();
        }
        if (GameObject* icon = engine.findAny("dicon3")) icon->setActive(true);
        game.obstacles.bindM = ruleOf(ObstacleKind::Bind).resetMoves;
        if (GameObject* hint = engine.findAny("MagicFocus5")) hint->setActive(free.size() >= 3);
    }
    if (game.board.cells.freeRunes().empty()) game.gameover();
}

}  // namespace

void GameManager::BindRune() {
    engine().startRoutine(*this, bindWhenStill(*this));
}

void GameManager::BindGame() {
    BindRune();
}

}  // namespace vantor
