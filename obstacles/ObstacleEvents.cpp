// How the Game scene shows what the obstacles' rules did (rules/Obstacles): the countdowns'
// texts, black's shade, the clouds, the placements (0.1 s after their move, once its runes
// stand in their cells, as they always came) and the bound rune.

#include <string>

#include "app/DataController.h"
#include "board/BoardServices.h"
#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "rules/Obstacles.h"

namespace vantor {
namespace {

constexpr double kPlacementShownAfter = 0.1;

}  // namespace

void GameManager::showObstacleEvent(const rules::GameEvent& e) {
    using rules::EventKind;
    switch (e.kind) {
        case EventKind::ObstacleCountdown:
            setText(ruleOf(kObstacleKinds[e.level]).countdownText, std::to_string(e.value));
            break;
        case EventKind::ObstacleFired:
            setText(ruleOf(kObstacleKinds[e.level]).countdownText, "0");
            break;
        case EventKind::RuneDarkened:
            // Both ids restart on the rune; the later, "black", is the one that plays, and its
            // event (DarkRune.Dark) puts the shade on.
            if (GameObject* rune = board.Square[e.to.x][e.to.y]) {
                engine().playAnimation(*rune, "Black");
                engine().playAnimation(*rune, "black");
            }
            break;
        case EventKind::BoardDarkened:
            show("dicon0", true);
            animate("BoardFrame", "bang1");
            playSound("sfx_black");
            if (DataController::Instance().gameData().runelv == 0 && RuneLevelSwitch::current)
                RuneLevelSwitch::current->RuneLvOff();
            break;
        case EventKind::CloudsMoved:
            showClouds();
            break;
        case EventKind::ObstaclePlaced: {
            const CellPos p = e.to;
            const bool xblock = kObstacleKinds[e.level] == ObstacleKind::Xblock;
            engine().invoke(
                *this, xblock ? "showXblockPlaced" : "showObstructionPlaced",
                [this, p, xblock] {
                    // A board set since (a script's) may have taken the cell.
                    const CellKind kind = xblock ? CellKind::Xblock : CellKind::Obstruction;
                    if (board.cells.at(p).kind != kind || board.Square[p.x][p.y]) return;
                    scanCells();
                    if (xblock) {
                        showXblockPlaced(p);
                    } else {
                        showObstructionPlaced(p);
                    }
                    checkFullAfterPlacement(!xblock);
                },
                kPlacementShownAfter);
            break;
        }
        case EventKind::RuneBound:
            showRuneBound(e);
            break;
        default:
            break;
    }
}

void GameManager::showClouds() {
    show("dicon1", true);
    show("CloudFx0", false);
    show("CloudFx1", false);
    const char* names[] = {"CloudFx0", "CloudFx1"};
    for (std::size_t i = 0; i < obstacles.clouds.size(); ++i) {
        if (GameObject* cloud = object(names[i])) {
            cloud->setPosition(cellPosition(obstacles.clouds[i].x, obstacles.clouds[i].y));
            cloud->setActive(true);
            engine().playAnimation(*cloud, "cloud");
        }
    }
    playSound("sfx_cloud");
}

}  // namespace vantor
