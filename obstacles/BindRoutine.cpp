// The bind obstacle: once the runes of the move have arrived, the first free rune is bound in
// its cell. With no free rune left on the board nothing can be played and the game ends.

#include "board/BoardNotation.h"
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
    std::vector<GameObject*> free = engine.findWithTag("Block");
    if (!free.empty()) {
        GameObject* rune = free.front();
        setBound(*rune, true);
        engine.playAnimation(*rune, "bind");
        if (GameObject* sound = engine.findAny("sfx_bind")) {
            if (auto* source = sound->getComponent<AudioSource>()) source->play();
        }
        if (GameObject* icon = engine.findAny("dicon3")) icon->setActive(true);
        game.obstacles.bindM = 25;
        if (GameObject* hint = engine.findAny("MagicFocus5")) hint->setActive(free.size() >= 3);
    }
    if (engine.findWithTag("Block").empty()) game.gameover();
}

}  // namespace

void GameManager::BindRune() {
    engine().startRoutine(*this, bindWhenStill(*this));
}

void GameManager::BindGame() {
    BindRune();
}

}  // namespace vantor
