// The tutorial's rows without a scene: which one fires when, and where the closing rune goes.

#include "board/TutorialSteps.h"

#include <gtest/gtest.h>

#include "engine/Random.h"

namespace vantor::tutorial {
namespace {

TEST(TutorialSteps, EachRowFiresOnceAtItsMoveInOrder) {
    struct Case {
        int tuto, tmove, clearrune;
        int newTuto, page, highlight;
        Demo demo;
    };
    // The first row hangs on clearrune 4 and resets tmove, which is why the next can fire at 10
    // after this one fired at 40. From there row n fires at move 10 * n, shows page n and moves
    // tuto on to n + 1.
    const Case cases[] = {
        {0, 40, 4, 1, 0, 4, Demo::None},     {1, 10, 5, 2, 1, 1, Demo::None},
        {2, 20, 5, 3, 2, 0, Demo::None},     {3, 30, 5, 4, 3, -1, Demo::Xblock},
        {4, 40, 5, 5, 4, 3, Demo::None},     {5, 50, 5, 6, 5, -1, Demo::Black},
        {6, 60, 5, 7, 6, -1, Demo::Bind},    {7, 70, 5, 8, 7, 5, Demo::None},
        {8, 80, 5, 9, 8, -1, Demo::Cloud},   {9, 90, 5, 10, 9, -1, Demo::Obstruction},
        {10, 100, 5, 11, 10, 2, Demo::None},
    };
    for (const Case& c : cases) {
        auto row = rowFor(c.tuto, c.tmove, c.clearrune);
        ASSERT_TRUE(row) << "tuto " << c.tuto;
        EXPECT_EQ(row->newTuto, c.newTuto) << "tuto " << c.tuto;
        EXPECT_EQ(row->page, c.page) << "tuto " << c.tuto;
        EXPECT_EQ(row->magicHighlight, c.highlight) << "tuto " << c.tuto;
        EXPECT_EQ(row->demo, c.demo) << "tuto " << c.tuto;
        EXPECT_EQ(row->hideIcons, c.demo != Demo::None) << "tuto " << c.tuto;
        EXPECT_EQ(row->resetTmove, c.tuto == 0) << "tuto " << c.tuto;
        EXPECT_FALSE(row->forcedClear) << "tuto " << c.tuto;
    }
    // The closing row leaves tuto at 11, so it is the exact move, 101, that keeps it from firing
    // again at 102. It carries page -1 and asks for the forced clear instead.
    auto last = rowFor(11, 101, 9);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->forcedClear);
    EXPECT_EQ(last->newTuto, 11);
    EXPECT_EQ(last->page, -1);
}

TEST(TutorialSteps, NothingFiresOffItsMove) {
    struct Case {
        int tuto, tmove, clearrune;
    };
    // The match is exact, not "at least": tuto 1 stays silent at 9 and at 11, so a caller that
    // skips a move loses that row. Other entries pair a tuto with the move of the row before it,
    // as 3 with 20, or lie past the last row, as 12.
    const Case cases[] = {{0, 40, 3}, {0, 40, 5},   {1, 9, 4},    {1, 11, 4},  {2, 10, 4},
                          {3, 20, 4}, {11, 100, 4}, {11, 102, 4}, {12, 101, 4}};
    for (const Case& c : cases)
        EXPECT_FALSE(rowFor(c.tuto, c.tmove, c.clearrune)) << c.tuto << "/" << c.tmove;
}

TEST(TutorialSteps, TheClosingRuneTakesAnEmptyCellElseTheLowestFreeRune) {
    Random random;
    BoardModel board;
    board.set({2, 3}, Cell::rune(5));
    // Fifteen cells are free and any of them is a right answer, so the check asks for an empty
    // cell and names no position.
    auto cell = forcedClearCell(board, random);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(board.at(*cell).empty());

    BoardModel full;
    // Runes 3 and 4 alternate over the whole board, so the cells planted below hold the lowest
    // values. The free 2 is unique, which makes the expected cell the same whatever the generator
    // draws.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            full.set({x, y}, Cell::rune(3 + (x + y) % 2));
    full.set({1, 2}, Cell::rune(1, true));  // bound: left alone
    full.set({3, 1}, Cell::rune(2));
    full.set({0, 0}, Cell::xblock());
    EXPECT_EQ(forcedClearCell(full, random), (CellPos{3, 1}));

    BoardModel blocked;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            blocked.set({x, y}, Cell::obstruction());
    // With neither an empty cell nor a rune left, an obstruction gives way but the xblock does
    // not. The answer {0, 1} is the next cell when y runs fastest; {1, 0} would be next if x did.
    blocked.set({0, 0}, Cell::xblock());
    EXPECT_EQ(forcedClearCell(blocked, random), (CellPos{0, 1}));
}

}  // namespace
}  // namespace vantor::tutorial
