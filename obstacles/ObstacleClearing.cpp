// Undoing obstacles: freeing bound runes, lifting the darkness, removing an obstruction rune
// with its cell effect, and the points an obstruction rune is worth.

#include <string>

#include "app/DataController.h"
#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Widgets.h"

namespace vantor {

void GameManager::CureBind() {
    std::vector<CellPos> bound = board.cells.cellsWhere([](const Cell& c) { return c.bound; });
    for (CellPos p : bound) {
        setBound(p, false);
        if (GameObject* rune = board.Square[p.x][p.y]) engine().playAnimation(*rune, "curebind");
    }
    if (!bound.empty()) playSound("sfx_cure");
}

void GameManager::CureBlock() {
    // "Black2" lifts the shade; its end calls DarkRune.Cure on the rune.
    for (CellPos p : board.cells.freeRunes()) {
        Cell cell = board.cells.at(p);
        cell.dark = false;
        board.cells.set(p, cell);
        if (GameObject* rune = board.Square[p.x][p.y]) engine().playAnimation(*rune, "Black2");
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
    auto stones =
        board.cells.cellsWhere([](const Cell& c) { return c.kind == CellKind::Obstruction; });
    if (!stones.empty()) {
        CellPos p = stones.front();
        if (GameObject* stone = board.Square[p.x][p.y]) stone->setTag("Del");
        if (GameObject* fx = object("DelFX" + std::to_string(4 * p.x + p.y))) {
            if (auto* particles = fx->getComponent<ParticleEffect>()) particles->play();
            engine().playAnimation(*fx, "delfx");
        }
        playSound("sfx_banghae2");
        removeCell(p.x, p.y);
    }
    animate("BoardFrame", "xblock1");
    Move();
}

void GameManager::scorebagnhae() {
    scoring.score += 18;
    writeScore();
    obstacles.banghaecount -= 2;
    ClearChk();
}

void GameManager::bscorebagnhae() {
    scoring.score += 18;
    scoring.bscore += 18;
    writeScore();
}

}  // namespace vantor
