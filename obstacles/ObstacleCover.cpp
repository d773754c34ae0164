// The two obstacles that hide the board without taking a cell, as rules/Obstacles plays them:
// black darkens every free rune so its level cannot be read, and two clouds drift over randomly
// drawn cells.

#include <string>

#include "app/DataController.h"
#include "board/BoardServices.h"
#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "rules/Obstacles.h"

namespace vantor {

void GameManager::BlackGame() {
    std::vector<rules::GameEvent> events;
    // With no free rune the countdown stays run out and black fires again after the next move.
    if (!rules::fireBlack(board.cells, obstacles, events)) return;
    for (const rules::GameEvent& e : events) {
        // Both ids restart on the rune; the later, "black", is the one that plays, and its
        // event (DarkRune.Dark) puts the shade on.
        if (GameObject* rune = board.Square[e.to.x][e.to.y]) {
            engine().playAnimation(*rune, "Black");
            engine().playAnimation(*rune, "black");
        }
    }
    show("dicon0", true);
    animate("BoardFrame", "bang1");
    playSound("sfx_black");
    if (DataController::Instance().gameData().runelv == 0 && RuneLevelSwitch::current)
        RuneLevelSwitch::current->RuneLvOff();
}

void GameManager::CloudGame() {
    show("dicon1", true);
    show("CloudFx0", false);
    show("CloudFx1", false);
    std::vector<rules::GameEvent> events;
    rules::fireClouds(obstacles, engine().random(), events);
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
