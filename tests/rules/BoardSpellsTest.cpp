// What the skills do to the board model: shuffle, summon, clear, delete, cure and the swap.

#include "rules/BoardSpells.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/Random.h"
#include "rules/BoardText.h"

namespace vantor::rules {
namespace {

// parseBoard returns an error text, empty on success. The notation lists the top row first, so its
// last row is y 0 and its first is y 3.
BoardModel boardOf(const std::string& notation) {
    BoardModel board;
    EXPECT_EQ(parseBoard(notation, board), "") << notation;
    return board;
}

// A multiset keeps duplicates but not positions, so two boards compare equal when the same runes
// merely lie elsewhere.
std::multiset<int> freeLevels(const BoardModel& b) {
    std::multiset<int> levels;
    for (CellPos p : b.freeRunes())
        levels.insert(b.at(p).level);
    return levels;
}

TEST(BoardSpells, TheShuffleKeepsBoundRunesObstaclesAndEveryLevel) {
    BoardModel before = boardOf("3 . b2 . / . 5 . X / 1 . 0 . / b4 . 7 O");
    Random random(3);
    // Each round shuffles the same starting board, not the result of the round before, so the
    // comparisons with before stay valid.
    for (int round = 0; round < 50; ++round) {
        ShuffleResult r = shuffleFreeRunes(before, random);
        for (CellPos p :
             before.cellsWhere([](const Cell& c) { return !c.isFreeRune() && !c.empty(); }))
            EXPECT_EQ(r.board.at(p), before.at(p));
        EXPECT_EQ(freeLevels(r.board), freeLevels(before));
        EXPECT_EQ(r.board.emptyCount(), before.emptyCount());
        // There is one move for each free rune, including one that lands where it was.
        EXPECT_EQ(r.moves.size(), before.freeRunes().size());
        for (const RuneMove& m : r.moves)
            EXPECT_EQ(r.board.at(m.to), before.at(m.from));
    }
}

TEST(BoardSpells, TheShuffleSpreadsARuneOverEveryCellNotHeldByOthers) {
    // One free rune and three bound ones: it lands on each of the 13 other cells about as often.
    BoardModel before = boardOf("5 . . . / . . . . / . b1 . . / . . b2 b3");
    Random random(11);
    std::map<std::pair<int, int>, int> landed;
    // 1300 rounds over 13 cells give 100 each on average. The 13 include the rune's own starting
    // cell, and the bound of 60 leaves room for chance.
    const int rounds = 1300;
    for (int i = 0; i < rounds; ++i) {
        ShuffleResult r = shuffleFreeRunes(before, random);
        ASSERT_EQ(r.moves.size(), 1u);
        landed[{r.moves[0].to.x, r.moves[0].to.y}] += 1;
    }
    EXPECT_EQ(landed.size(), 13u);
    for (auto& [cell, n] : landed)
        EXPECT_GT(n, 60) << cell.first << "," << cell.second;  // 100 expected
}

TEST(BoardSpells, TheSummonDrawsALevelOfOneToThreeOnAnEmptyCell) {
    // Two cells are empty, (2,1) and (3,0). drawSummon only draws and leaves the board alone, so
    // the loop can use it a hundred times.
    BoardModel b = boardOf("1 2 1 2 / 2 1 2 1 / 1 2 . 2 / 2 1 2 .");
    Random random(5);
    std::set<int> levels;
    for (int i = 0; i < 100; ++i) {
        Summon s = drawSummon(b, random);
        EXPECT_TRUE(b.at(s.cell).empty());
        EXPECT_GE(s.level, 1);
        EXPECT_LE(s.level, 3);
        levels.insert(s.level);
    }
    EXPECT_EQ(levels, (std::set<int>{1, 2, 3}));
}

TEST(BoardSpells, ClearDeleteAndCureFindTheirCells) {
    BoardModel b = boardOf("O . b2 . / . 5 . X / 1 . 0 . / b4 . 7 O");
    // Cells come back ordered by x first, then y, so (0,3) stands before (3,0). The X-block is not
    // among the obstruction runes.
    EXPECT_EQ(obstructionCells(b), (std::vector<CellPos>{{0, 3}, {3, 0}}));
    EXPECT_EQ(boundRunes(b), (std::vector<CellPos>{{0, 0}, {2, 3}}));
    EXPECT_TRUE(anythingToCure(b));
    // The same board without its bound runes: obstruction runes and X-blocks are nothing to cure.
    EXPECT_FALSE(anythingToCure(boardOf("O . 2 . / . 5 . X / 1 . 0 . / 4 . 7 O")));
    EXPECT_TRUE(deletable(b, {3, 2}));  // an X-block
    EXPECT_TRUE(deletable(b, {0, 0}));  // a bound rune
    EXPECT_FALSE(deletable(b, {1, 0}));
}

TEST(BoardSpells, TheSwapExchangesTwoNeighbouringFreeRunesOnly) {
    // (0,0) holds 3, (0,1) holds 5, (1,0) is bound.
    BoardModel b = boardOf(". . . . / . . . . / 5 . . . / 3 b3 . .");
    EXPECT_TRUE(swapSource(b, {0, 0}));
    // (1,0) is a neighbour too, but its rune is bound and so it is no target.
    EXPECT_EQ(swapTargets(b, {0, 0}), (std::vector<CellPos>{{0, 1}}));
    EXPECT_FALSE(swapSource(b, {1, 0}));  // bound
    EXPECT_FALSE(swapSource(b, {3, 3}));  // empty
    // swapRunes edits its board in place, so the refusals work on a copy that must come out
    // unchanged.
    BoardModel refused = b;
    EXPECT_FALSE(swapRunes(refused, {0, 0}, {1, 0}));
    EXPECT_EQ(refused, b);
    EXPECT_FALSE(swapRunes(refused, {0, 0}, {0, 2}));  // not neighbours
    EXPECT_TRUE(swapRunes(b, {0, 0}, {0, 1}));
    EXPECT_EQ(formatBoard(b), ". . . .\n. . . .\n3 . . .\n5 b3 . .\n");
    // Diagonal cells do not count: a corner has two neighbours, an edge cell three and an inner
    // cell four.
    EXPECT_EQ(neighboursOf({0, 0}).size(), 2u);
    EXPECT_EQ(neighboursOf({1, 1}).size(), 4u);
    EXPECT_EQ(neighboursOf({3, 2}).size(), 3u);
}

}  // namespace
}  // namespace vantor::rules
