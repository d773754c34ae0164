#pragma once
// What the skills do to the board model, as pure functions: the shuffle of the free runes, the
// summoned rune, the cells that the clearing and the deletion empty, the cure of the bound
// runes, and the rune swap with its choice of source and target. The Game scene turns the
// results into objects, animations and sounds.

#include <vector>

#include "rules/BoardModel.h"

namespace vantor {
class Random;
}

namespace vantor::rules {

// One free rune carried from one cell to another by the shuffle.
struct RuneMove {
    CellPos from;
    CellPos to;
};

struct ShuffleResult {
    BoardModel board;
    std::vector<RuneMove> moves;  // every free rune, in scan order of its old cell
};

// The free runes (darkened ones too) taken off and put back one by one, in scan order, each on
// a uniformly drawn empty cell; bound runes, obstruction runes and X-blocks keep their cells,
// every rune keeps its level and marks. The board must hold no merged marks.
ShuffleResult shuffleFreeRunes(const BoardModel& board, Random& random);

struct Summon {
    CellPos cell;
    int level = 1;  // 1 to 3
};
// The summoned rune: a level drawn from 1 to 3, then an empty cell. The board needs one.
Summon drawSummon(const BoardModel& board, Random& random);

// The cells of the obstruction runes, which skill 3 clears.
std::vector<CellPos> obstructionCells(const BoardModel& board);

// Skill 4 takes whatever stands in the cell: a rune of any kind or an obstacle.
inline bool deletable(const BoardModel& board, CellPos p) {
    return !board.at(p).empty();
}

// The bound runes, which the cure sets free, and whether anything is there to cure at all.
std::vector<CellPos> boundRunes(const BoardModel& board);
bool anythingToCure(const BoardModel& board);

// The orthogonal neighbours of a cell on the board, in the order left, down, up, right.
std::vector<CellPos> neighboursOf(CellPos p);
// A swap source holds a free rune beside at least one other free rune.
bool swapSource(const BoardModel& board, CellPos p);
// The neighbours of `source` that hold free runes: the targets the swap offers.
std::vector<CellPos> swapTargets(const BoardModel& board, CellPos source);
// Exchanges two neighbouring free runes; false (and no change) for anything else.
bool swapRunes(BoardModel& board, CellPos a, CellPos b);

}  // namespace vantor::rules
