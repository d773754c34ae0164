/*
 * Works out spell effects on a BoardModel alone: random placements, lists of affected cells and
 * the swap of two neighbours. Only swapRunes changes the board it is given; shuffleFreeRunes fills
 * a copy.
 */
#include "rules/BoardSpells.h"

#include <cstdlib>

#include "engine/Random.h"

namespace vantor::rules {

ShuffleResult shuffleFreeRunes(const BoardModel& board, Random& random) {
    ShuffleResult result;
    result.board = board;
    std::vector<CellPos> from = board.freeRunes();
    // All free runes are lifted before any is placed, so even a full board has a cell for each,
    // and a rune may land where it was.
    for (CellPos p : from)
        result.board.clear(p.x, p.y);
    for (CellPos p : from) {
        CellPos to = result.board.randomEmptyCell(random);
        result.board.set(to, board.at(p));
        result.moves.push_back({p, to});
    }
    return result;
}

Summon drawSummon(const BoardModel& board, Random& random) {
    Summon s;
    // The upper bound is excluded, so the level is 1 to 3. The board needs an empty cell, or the
    // next draw never ends.
    s.level = random.range(1, 4);
    s.cell = board.randomEmptyCell(random);
    return s;
}

std::vector<CellPos> obstructionCells(const BoardModel& board) {
    return board.cellsWhere([](const Cell& c) { return c.kind == CellKind::Obstruction; });
}

std::vector<CellPos> boundRunes(const BoardModel& board) {
    return board.cellsWhere([](const Cell& c) { return c.isRune() && c.bound; });
}

bool anythingToCure(const BoardModel& board) {
    return board.countWhere([](const Cell& c) { return c.isRune() && (c.bound || c.dark); }) > 0;
}

std::vector<CellPos> neighboursOf(CellPos p) {
    std::vector<CellPos> out;
    // Listed in the board's scan order; the corner (0,0) yields (0,1), then (1,0).
    const CellPos steps[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    for (CellPos d : steps) {
        CellPos n{p.x + d.x, p.y + d.y};
        if (n.x >= 0 && n.x < BoardModel::kSize && n.y >= 0 && n.y < BoardModel::kSize)
            out.push_back(n);
    }
    return out;
}

std::vector<CellPos> swapTargets(const BoardModel& board, CellPos source) {
    std::vector<CellPos> out;
    for (CellPos n : neighboursOf(source)) {
        if (board.at(n).isFreeRune()) out.push_back(n);
    }
    return out;
}

bool swapSource(const BoardModel& board, CellPos p) {
    return board.at(p).isFreeRune() && !swapTargets(board, p).empty();
}

bool swapRunes(BoardModel& board, CellPos a, CellPos b) {
    // Refuses a diagonal (distance 2) and the same cell (0).
    if (std::abs(a.x - b.x) + std::abs(a.y - b.y) != 1) return false;
    Cell ca = board.at(a);
    Cell cb = board.at(b);
    if (!ca.isFreeRune() || !cb.isFreeRune()) return false;
    board.set(a, cb);
    board.set(b, ca);
    return true;
}

}  // namespace vantor::rules
