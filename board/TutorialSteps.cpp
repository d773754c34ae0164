/*
 * Decides tutorial steps from plain values and the board model, changing neither. rowFor() turns
 * the current step, move count and best rune into a row, and the caller must store the row's
 * newTuto for the next one to match.
 */
#include "board/TutorialSteps.h"

namespace vantor::tutorial {
namespace {

struct TimedRow {
    int tmove;
    int tuto;
    Row row;
};

// Rows 2 to 11 of the table: every ten moves after the first page, one page.
const TimedRow kTimedRows[] = {
    {10, 1, {2, 1, 1, Demo::None, false}},         {20, 2, {3, 2, 0, Demo::None, false}},
    {30, 3, {4, 3, -1, Demo::Xblock, true}},       {40, 4, {5, 4, 3, Demo::None, false}},
    {50, 5, {6, 5, -1, Demo::Black, true}},        {60, 6, {7, 6, -1, Demo::Bind, true}},
    {70, 7, {8, 7, 5, Demo::None, false}},         {80, 8, {9, 8, -1, Demo::Cloud, true}},
    {90, 9, {10, 9, -1, Demo::Obstruction, true}}, {100, 10, {11, 10, 2, Demo::None, false}},
};

}  // namespace

// Timed rows need an exact match of both numbers: step 4 at move 40 opens page 4 and moves to step
// 5, while move 41 gives nothing. It must therefore be asked at every count.
std::optional<Row> rowFor(int tuto, int tmove, int clearrune) {
    if (tuto == 0) {
        if (clearrune != kFirstPageRune) return std::nullopt;
        Row first{1, 0, 4};
        first.resetTmove = true;
        return first;
    }
    for (const TimedRow& timed : kTimedRows) {
        if (timed.tmove == tmove && timed.tuto == tuto) return timed.row;
    }
    if (tuto == 11 && tmove == kForcedClearMoves) {
        Row last{11};
        last.forcedClear = true;
        return last;
    }
    return std::nullopt;
}

std::optional<CellPos> forcedClearCell(const BoardModel& board, Random& random) {
    if (board.emptyCount() > 0) return board.randomEmptyCell(random);
    // The strict comparison keeps the first cell found among runes of equal level.
    std::optional<CellPos> lowest;
    for (const CellPos& p :
         board.cellsWhere([](const Cell& c) { return c.isRune() && !c.bound; })) {
        if (!lowest || board.at(p).level < board.at(*lowest).level) lowest = p;
    }
    if (lowest) return lowest;
    for (const CellPos& p :
         board.cellsWhere([](const Cell& c) { return c.kind != CellKind::Xblock; }))
        return p;
    return std::nullopt;
}

}  // namespace vantor::tutorial
