// Undoing obstacles as rules/Obstacles decides it: freeing bound runes, lifting the darkness,
// removing an obstruction rune with its cell effect, and the points an obstruction rune is worth.

#include <string>

#include "app/DataController.h"
#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Widgets.h"
#include "rules/Obstacles.h"

namespace vantor {

void GameManager::CureBind() {
    std::vector<rules::GameEvent> events;
    rules::freeBoundRunes(board.cells, events);
    for (const rules::GameEvent& e : events) {
        setBound(e.to, false);
        if (GameObject* rune = board.Square[e.to.x][e.to.y])
            engine().playAnimation(*rune, "curebind");
    }
    if (!events.empty()) playSound("sfx_cure");
}

void GameManager::CureBlock() {
    // "Black2" lifts the shade; its end calls DarkRune.Cure on the rune.
    std::vector<rules::GameEvent> events;
    rules::liftDarkness(board.cells, events);
    for (const rules::GameEvent& e : events) {
        if (GameObject* rune = board.Square[e.to.x][e.to.y])
            engine().playAnimation(*rune, "Black2");
    }
    if (DataController::Instance().gameData().runelv == 1) {
        for (GameObject* label : engine().findWithTag("runelv")) {
            engine().playAnimation(*label, "Black2");
        }
    }
}

void GameManager::Delbanghae() {
    board.move = true;
    // One obstruction rune goes: the first in the board's scan order.
    std::vector<rules::GameEvent> events;
    if (std::optional<CellPos> p = rules::removeObstruction(board.cells, events)) {
        if (GameObject* stone = board.Square[p->x][p->y]) stone->setTag("Del");
        if (GameObject* fx = object("DelFX" + std::to_string(4 * p->x + p->y))) {
            if (auto* particles = fx->getComponent<ParticleEffect>()) particles->play();
            engine().playAnimation(*fx, "delfx");
        }
        playSound("sfx_banghae2");
        removeCell(p->x, p->y);
    }
    animate("BoardFrame", "xblock1");
    Move();
}

void GameManager::scorebagnhae() {
    std::vector<rules::GameEvent> events;
    scoring.score += rules::scoreObstruction(obstacles, events);
    writeScore();
    ClearChk();
}

void GameManager::bscorebagnhae() {
    scoring.score += rules::kObstructionPoints;
    scoring.bscore += rules::kObstructionPoints;
    writeScore();
}

}  // namespace vantor
