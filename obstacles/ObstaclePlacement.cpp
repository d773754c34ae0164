// The two obstacles that take a cell, as rules/Obstacles places them: the X-block and the
// obstruction rune, each on a random empty cell; a placement that fills the board ends the game
// when nothing can merge.

#include <string>

#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "rules/Obstacles.h"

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
    Xblockrune();
    checkFullAfterPlacement(false);
}

void GameManager::showPlacement(std::optional<CellPos> p, const char* animation) {
    if (!p) return;
    board.x = p->x;
    board.y = p->y;
    GameObject* o = placeCell(p->x, p->y, board.cells.at(*p));
    if (o) engine().playAnimation(*o, animation);
}

void GameManager::Xblockrune() {
    std::vector<rules::GameEvent> events;
    // Only one X-block stands at a time, even when two firings were queued close together.
    if (std::optional<CellPos> p = rules::placeXblock(board.cells, obstacles, gameRandom(), events))
        showXblockPlaced(*p);
}

void GameManager::showXblockPlaced(CellPos p) {
    showPlacement(p, "xblock");
    playSound("sfx_xblock");
    show("dicon2", true);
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
    std::vector<rules::GameEvent> events;
    if (std::optional<CellPos> p =
            rules::placeObstruction(board.cells, obstacles, gameRandom(), events))
        showObstructionPlaced(*p);
}

void GameManager::showObstructionPlaced(CellPos p) {
    showPlacement(p, "Spawn");
    playSound("sfx_banghae1");
    show("dicon4", true);
    setText("BanghaeTxt", std::to_string(obstacles.banghaeM));
    show("MagicFocus2", board.cells.count(CellKind::Obstruction) >= 3);
    Move();
}

}  // namespace vantor
