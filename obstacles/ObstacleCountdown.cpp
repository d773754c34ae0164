// The obstacle countdowns (rules/Obstacles): after every spawn each kind that is switched on
// counts one move down and fires when it runs out (the move's rules step, shown by
// ObstacleEvents.cpp); the icons of the kinds and the handlers the scene binds.

#include <string>

#include "board/GameManager.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "rules/Obstacles.h"

namespace vantor {
namespace {

// Cell index 4x + y under a cloud, or -1 while the clouds are gone.
int cloudCell(const rules::ObstacleState& o, int cloud) {
    if (o.smokecount != 1) return -1;
    const CellPos p = o.clouds[static_cast<std::size_t>(cloud)];
    return 4 * p.x + p.y;
}

}  // namespace

// The countdown step as a move makes it, on the state as it stands (for scripts).
void GameManager::MoveGameObstacle() {
    std::vector<rules::GameEvent> events;
    rules::obstacleStep(state, gameRandom(), events);
    for (const rules::GameEvent& e : events)
        showObstacleEvent(e);
    DiconCool();
}

void GameManager::showObstacleIcons() {
    for (ObstacleKind kind : kObstacleKinds) {
        if (obstacles.switchOf(kind) == 1) show("dicon" + std::to_string(indexOf(kind)), true);
    }
}

void GameManager::XblockChk() {
    std::vector<rules::GameEvent> events;
    rules::checkXblock(board.cells, obstacles, events);
}

void GameManager::describeObstacles(Binder& b) {
    b.handler("MoveGameObstacle", [this] { MoveGameObstacle(); });
    b.handler("BlackGame", [this] { BlackGame(); });
    b.handler("CloudGame", [this] { CloudGame(); });
    b.handler("XblockGame", [this] { XblockGame(); });
    b.handler("BanghaeGame", [this] { BanghaeGame(); });
    b.handler("Xblockrune", [this] { Xblockrune(); });
    b.handler("banghaerune", [this] { banghaerune(); });
    b.handler("BindRune", [this] { BindRune(); });
    b.handler("BindGame", [this] { BindGame(); });
    b.handler("XblockChk", [this] { XblockChk(); });
    b.handler("CureBind", [this] { CureBind(); });
    b.handler("CureBlock", [this] { CureBlock(); });
    b.handler("Delbanghae", [this] { Delbanghae(); });
    b.handler("scorebagnhae", [this] { scorebagnhae(); });
    b.handler("bscorebagnhae", [this] { bscorebagnhae(); });

    rules::ObstacleState& o = obstacles;
    b.field("blackgame", o.blackgame);
    b.field("blackM", o.blackM);
    b.field("cloudgame", o.cloudgame);
    b.field("cloudM", o.cloudM);
    b.field("xblockgame", o.xblockgame);
    b.field("xblockM", o.xblockM);
    b.field("bindgame", o.bindgame);
    b.field("bindM", o.bindM);
    b.field("banghaegame", o.banghaegame);
    b.field("banghaeM", o.banghaeM);
    b.field("xblockChk", o.xblockChk);
    b.field("banghaecount", o.banghaecount);
    b.field("smokecount", o.smokecount);
    // Derived views for scripts and tools: what lies on the board right now.
    FieldTable& fields = b.fields();
    fields.addReadOnly("darkRunes", [this] {
        return std::to_string(board.cells.countWhere([](const Cell& c) { return c.dark; }));
    });
    fields.addReadOnly("boundRunes", [this] {
        return std::to_string(board.cells.countWhere([](const Cell& c) { return c.bound; }));
    });
    fields.addReadOnly("cloudCell0", [this] { return std::to_string(cloudCell(obstacles, 0)); });
    fields.addReadOnly("cloudCell1", [this] { return std::to_string(cloudCell(obstacles, 1)); });
}

}  // namespace vantor
