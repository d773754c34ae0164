// The two obstacles that take a cell: the X-block and the obstruction rune. Each is placed on a
// random empty cell; a placement that fills the board ends the game when nothing can merge.

#include <string>

#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace vantor {

int GameManager::scanCells() {
    endMergeMarks();
    board.k = board.cells.emptyCount();
    board.l = 0;
    return board.k;
}

void GameManager::checkFullAfterPlacement(bool obstructionHints) {
    if (scanCells() > 0) {
        if (board.bgon) {
            animate("bgblack", "bgoff");
            board.bgon = false;
        }
        if (obstructionHints) show("MagicFocus3", false);
        return;
    }
    board.l = stuckCheckPairs();
    // A board an obstacle filled offers the help video as a move's does.
    showHelpOffer();
    if (!board.bgon) {
        animate("bgblack", "bgon");
        board.bgon = true;
    }
    if (obstructionHints) show("MagicFocus3", true);
    // Unlike an ordinary move there is no 0.2 s grace: the board is already final.
    if (board.l == 0 || trappedByObstaclePairs()) board.over = 1;
}

void GameManager::XblockGame() {
    // A full board leaves the countdown run out: it fires again after the next move.
    if (scanCells() == 0) return;
    // Only one X-block stands at a time, even when two firings were queued close together.
    if (board.cells.count(CellKind::Xblock) > 0) return;
    Xblockrune();
    checkFullAfterPlacement(false);
}

void GameManager::Xblockrune() {
    GameObject* block = placeRandom(Cell::xblock(), "xblock");
    if (!block) return;
    playSound("sfx_xblock");
    show("dicon2", true);
    obstacles.xblockM = ruleOf(ObstacleKind::Xblock).resetMoves;
    obstacles.xblockChk = 1;
    animate("BoardFrame", "xblock1");
    setText("xblockTxt", std::to_string(obstacles.xblockM));
    Move();
}

void GameManager::BanghaeGame() {
    if (scanCells() == 0) return;
    banghaerune();
    checkFullAfterPlacement(true);
}

void GameManager::banghaerune() {
    GameObject* stone = placeRandom(Cell::obstruction(), "Spawn");
    if (!stone) return;
    playSound("sfx_banghae1");
    show("dicon4", true);
    obstacles.banghaeM = ruleOf(ObstacleKind::Banghae).resetMoves;
    setText("BanghaeTxt", std::to_string(obstacles.banghaeM));
    obstacles.banghaecount += 1;
    show("MagicFocus2", board.cells.count(CellKind::Obstruction) >= 3);
    Move();
}

}  // namespace vantor
