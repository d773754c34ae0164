// The two obstacles that hide the board without taking a cell: black darkens every free rune so
// its level cannot be read, and two clouds drift over randomly drawn cells.

#include <string>

#include "app/DataController.h"
#include "board/BoardServices.h"
#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "obstacles/DarkRune.h"

namespace vantor {

void GameManager::BlackGame() {
    std::vector<CellPos> runes = board.cells.freeRunes();
    // With no free rune the countdown stays run out and black fires again after the next move.
    if (runes.empty()) return;
    for (CellPos p : runes) {
        Cell cell = board.cells.at(p);
        if (cell.dark) continue;
        cell.dark = true;
        board.cells.set(p, cell);
        // Both ids restart on the rune; the later, "black", is the one that plays, and its
        // event (DarkRune.Dark) puts the shade on.
        if (GameObject* rune = board.Square[p.x][p.y]) {
            engine().playAnimation(*rune, "Black");
            engine().playAnimation(*rune, "black");
        }
    }
    show("dicon0", true);
    obstacles.blackM = ruleOf(ObstacleKind::Black).resetMoves;
    animate("BoardFrame", "bang1");
    playSound("sfx_black");
    if (DataController::Instance().gameData().runelv == 0 && RuneLevelSwitch::current)
        RuneLevelSwitch::current->RuneLvOff();
}

void GameManager::CloudGame() {
    show("dicon1", true);
    show("CloudFx0", false);
    show("CloudFx1", false);
    Random& random = gameRandom();
    // Each cloud draws its own cell from all sixteen; both may land on the same one.
    for (const char* name : {"CloudFx0", "CloudFx1"}) {
        int cx = random.range(0, 4);
        int cy = random.range(0, 4);
        if (GameObject* cloud = object(name)) {
            cloud->setPosition(cellPosition(cx, cy));
            cloud->setActive(true);
            engine().playAnimation(*cloud, "cloud");
        }
    }
    playSound("sfx_cloud");
    obstacles.cloudM = ruleOf(ObstacleKind::Cloud).resetMoves;
    obstacles.smokecount = 1;
}

}  // namespace vantor
