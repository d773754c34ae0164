#pragma once
// The guided first game's twelve steps, free of any scene: which row fires after a spawn, and
// what it shows and demonstrates. From the first level-4 rune on, every ten moves opens a
// page; the X-block, black, bind, cloud and obstruction rows demonstrate their obstacle; 101
// moves after the first page the game is cleared.

#include <optional>

#include "rules/BoardModel.h"

namespace vantor::tutorial {

enum class Demo { None, Xblock, Black, Bind, Cloud, Obstruction };

struct Row {
    int newTuto = 0;
    int page = -1;            // tutorialPanel[page] opens; -1 for none
    int magicHighlight = -1;  // tutoMagic[i] shows; -1 for none
    Demo demo = Demo::None;
    bool hideIcons = false;    // the obstacle icons of the demonstration stay hidden
    bool resetTmove = false;   // the counting starts at the first page
    bool forcedClear = false;  // the closing row: a level-10 rune and the clear
};

constexpr int kPages = 11;
constexpr int kMagicHighlights = 6;
constexpr int kFirstPageRune = 4;
constexpr int kForcedClearMoves = 101;
constexpr int kClearScore = 12000;
constexpr int kClearRune = 10;

// The one row that fires for this state, or none. `tmove` counts the moves since the first page.
std::optional<Row> rowFor(int tuto, int tmove, int clearrune);

// Where the closing rune goes: a random empty cell, or on a full board the cell of the lowest
// free rune (the lowest is the least to lose), or failing that any cell that is not an X-block.
std::optional<CellPos> forcedClearCell(const BoardModel& board, Random& random);

}  // namespace vantor::tutorial
