// The bind obstacle: once the runes of the move have arrived, the first free rune is bound in
// its cell (rules/Obstacles). With no free rune left on the board nothing can be played and the
// game ends.

#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Widgets.h"
#include "rules/Obstacles.h"

namespace vantor {
namespace {

Routine bindWhenStill(GameManager& game) {
    // The scene's runes slide frame by frame; the board's model is bound once they stand.
    while (game.board.mc != 0)
        co_await nextFrame();
    Log::info("거미줄");
    Engine& engine = game.engine();
    std::vector<rules::GameEvent> events;
    const bool freeLeft = rules::bindFirstFree(game.board.cells, game.obstacles, events);
    for (const rules::GameEvent& e : events) {
        if (e.kind != rules::EventKind::RuneBound) continue;
        game.setBound(e.to, true);
        if (GameObject* rune = game.board.Square[e.to.x][e.to.y])
            engine.playAnimation(*rune, "bind");
        if (GameObject* sound = engine.findAny("sfx_bind")) {
            if (auto* source = sound->getComponent<AudioSource>()) source->play();
        }
        if (GameObject* icon = engine.findAny("dicon3")) icon->setActive(true);
        if (GameObject* hint = engine.findAny("MagicFocus5")) hint->setActive(e.value >= 3);
    }
    if (!freeLeft) game.gameover();
}

}  // namespace

void GameManager::BindRune() {
    engine().startRoutine(*this, bindWhenStill(*this));
}

void GameManager::BindGame() {
    BindRune();
}

}  // namespace vantor
