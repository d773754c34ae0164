// The board's rules on the model alone: no scene, no objects.

#include "rules/BoardModel.h"

#include <gtest/gtest.h>

#include <set>

#include "board/BoardNotation.h"
#include "engine/Random.h"
#include "tests/board/BoardOf.h"

namespace vantor {
namespace {

using testing::boardOf;

// The board in notation, rows separated by " / " as the cases write them.
std::string notationOf(const BoardModel& board) {
    std::string text = formatBoard(board);
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string(" / ") : std::string(1, c);
    return out.substr(0, out.size() - 3);
}

const char* nameOf(Direction d) {
    switch (d) {
        case Direction::Up:
            return "up";
        case Direction::Down:
            return "down";
        case Direction::Left:
            return "left";
        case Direction::Right:
            break;
    }
    return "right";
}

TEST(BoardModel, AMoveSlidesAndMergesEveryLineTowardsTheEdgeInThreePasses) {
    struct Case {
        const char* before;
        Direction direction;
        const char* after;
    };
    const Case cases[] = {
        // The lines of the rules, far end first: (A A . .), (A A A .), (A A A A), (B A A .).
        {". . . . / . . . . / . . . . / 2 2 . .", Direction::Right,
         ". . . . / . . . . / . . . . / . . . 3"},
        {". . . . / . . . . / . . . . / 2 2 2 .", Direction::Right,
         ". . . . / . . . . / . . . . / . . 2 3"},
        {". . . . / . . . . / . . . . / 2 2 2 2", Direction::Right,
         ". . . . / . . . . / . . . . / . . 3 3"},
        {". . . . / . . . . / . . . . / 5 2 2 .", Direction::Right,
         ". . . . / . . . . / . . . . / . . 5 3"},
        // The same in the other directions.
        {". . . . / . . . . / . . . . / . . 2 2", Direction::Left,
         ". . . . / . . . . / . . . . / 3 . . ."},
        {"1 . . . / 1 . . . / 1 . . . / 1 . . .", Direction::Up,
         "2 . . . / 2 . . . / . . . . / . . . ."},
        {". . . . / 1 . . . / 1 . . . / 1 . . .", Direction::Up,
         "2 . . . / 1 . . . / . . . . / . . . ."},
        {"4 . . . / 4 . . . / . . . . / 6 . . .", Direction::Down,
         ". . . . / . . . . / 5 . . . / 6 . . ."},
        // A merged rune slides on in later passes but merges no second time in the move.
        {". . . . / . . . . / . . . . / 1 1 2 .", Direction::Right,
         ". . . . / . . . . / . . . . / . . 2 2"},
        {". . . . / . . . . / . . . . / 1 1 2 2", Direction::Right,
         ". . . . / . . . . / . . . . / . . 2 3"},
        // A free rune merges into a bound one and the new rune is free; a bound rune never
        // merges into a free one and never slides.
        {". . . . / . . . . / . . . . / . . 2 b2", Direction::Right,
         ". . . . / . . . . / . . . . / . . . 3"},
        {". . . . / . . . . / . . . . / . . b2 2", Direction::Right,
         ". . . . / . . . . / . . . . / . . b2 2"},
        {". . . . / . . . . / . . . . / b1 . . .", Direction::Right,
         ". . . . / . . . . / . . . . / b1 . . ."},
        // Obstacles never slide or merge, and stop the runes behind them.
        {". . . . / . . . . / O O . . / X . 1 .", Direction::Right,
         ". . . . / . . . . / O O . . / X . . 1"},
        {". . . . / . . . . / . . . . / 3 3 O .", Direction::Right,
         ". . . . / . . . . / . . . . / . 4 O ."},
        // Two top-level runes never merge.
        {". . . . / . . . . / . . . . / 11 11 . .", Direction::Right,
         ". . . . / . . . . / . . . . / . . 11 11"},
        {". . . . / . . . . / . . . . / 10 10 . .", Direction::Right,
         ". . . . / . . . . / . . . . / . . . 11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " " + nameOf(c.direction));
        MoveResult result = boardOf(c.before).move(c.direction);
        BoardModel after = result.board;
        after.clearMergedMarks();
        EXPECT_EQ(notationOf(after), c.after);
        EXPECT_FALSE(result.boundRunesMet);
    }
}

TEST(BoardModel, TheStepsOfAMoveComeInTheOrderTheyAreMadeWithTheLevelsTheyMake) {
    MoveResult result = boardOf(". . . . / . . . . / . . . . / 2 2 . 4").move(Direction::Right);
    ASSERT_EQ(result.stepCount, 3);
    using K = BoardStep::Kind;
    // Pass 1 slides both runes a cell, (1 into 2) then (0 into 1); pass 2 merges them.
    EXPECT_EQ(result.steps[0].kind, K::Slide);
    EXPECT_EQ(result.steps[0].from, (CellPos{1, 0}));
    EXPECT_EQ(result.steps[0].to, (CellPos{2, 0}));
    EXPECT_EQ(result.steps[1].kind, K::Slide);
    EXPECT_EQ(result.steps[1].from, (CellPos{0, 0}));
    EXPECT_EQ(result.steps[1].to, (CellPos{1, 0}));
    EXPECT_EQ(result.steps[2].kind, K::Merge);
    EXPECT_EQ(result.steps[2].from, (CellPos{1, 0}));
    EXPECT_EQ(result.steps[2].to, (CellPos{2, 0}));
    EXPECT_EQ(result.steps[2].level, 3);
    EXPECT_TRUE(result.board.at(2, 0).merged);

    MoveResult nothing = boardOf(". . . . / . . . . / . . . . / . . 1 2").move(Direction::Right);
    EXPECT_FALSE(nothing.moved());
    EXPECT_EQ(nothing.board, boardOf(". . . . / . . . . / . . . . / . . 1 2"));
}

TEST(BoardModel, TwoBoundRunesPushedTogetherAreReportedWhileTheRestOfTheMoveGoesOn) {
    MoveResult result = boardOf(". . . . / . . . . / 3 3 . . / . . b2 b2").move(Direction::Right);
    EXPECT_TRUE(result.boundRunesMet);
    EXPECT_EQ(notationOf(result.board), ". . . . / . . . . / . . . 4 / . . b2 b2");
}

TEST(BoardModel, DarknessTravelsWithASlidingRuneAndAMergeMakesALightRune) {
    BoardModel board = boardOf(". . . . / . . . . / . . . . / 1 . 2 2");
    Cell dark = board.at(0, 0);
    dark.dark = true;
    board.set(0, 0, dark);
    board.set(2, 0, [] {
        Cell c = Cell::rune(2);
        c.dark = true;
        return c;
    }());
    MoveResult result = board.move(Direction::Right);
    EXPECT_TRUE(result.board.at(2, 0).dark);   // the level-1 rune slid two cells
    EXPECT_FALSE(result.board.at(3, 0).dark);  // the new level-3 rune
}

TEST(BoardModel, TheStuckCheckCountsOnlyPairsAMoveCouldMerge) {
    struct Case {
        const char* board;
        int empty;
        int pairs;
        bool stuck;
    };
    const Case cases[] = {
        {"1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 2 1", 0, 0, true},
        {"1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 3 3", 0, 1, false},
        {"1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 2 .", 1, 0, false},
        // Vertical pairs count as well as horizontal ones.
        {"1 2 1 2 / 2 1 2 1 / 1 2 1 4 / 2 1 2 4", 0, 1, false},
        // A bound rune still pairs: a free one merges into it, two bound ones end the game.
        {"1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 b3 3", 0, 1, false},
        {"1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 b3 b3", 0, 1, false},
        // The merge rule refuses these, so the stuck check does not count them.
        {"1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 11 11", 0, 0, true},
        {"1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 O O", 0, 0, true},
        {"1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 X O", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        BoardModel board = boardOf(c.board);
        EXPECT_EQ(board.emptyCount(), c.empty);
        EXPECT_EQ(board.mergeablePairs(), c.pairs);
        EXPECT_EQ(board.stuck(), c.stuck);
    }
}

TEST(BoardModel, AStuckBoardHasNoMoveThatChangesIt) {
    // The stuck check and the merge rule agree: where the check finds no pair, no direction
    // moves anything.
    for (const char* notation :
         {"1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 11 11", "1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 O O"}) {
        BoardModel board = boardOf(notation);
        ASSERT_TRUE(board.stuck());
        for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
            EXPECT_FALSE(board.move(d).moved()) << notation << " " << nameOf(d);
        }
    }
}

TEST(BoardModel, APlacementDrawsColumnThenRowUntilTheCellIsEmpty) {
    BoardModel board = boardOf("1 1 1 1 / 1 1 1 1 / 1 1 . 1 / 1 1 1 .");
    std::set<std::pair<int, int>> seen;
    Random random(7);
    for (int i = 0; i < 200; ++i) {
        CellPos p = board.randomEmptyCell(random);
        EXPECT_TRUE(board.at(p).empty());
        seen.insert({p.x, p.y});
    }
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{2, 1}, {3, 0}}));

    // The same draws as two range(0, 4) calls per try.
    BoardModel empty;
    Random a(3), b(3);
    CellPos p = empty.randomEmptyCell(a);
    int x = b.range(0, 4);
    int y = b.range(0, 4);
    EXPECT_EQ(p, (CellPos{x, y}));
}

TEST(BoardModel, QueriesListCellsInScanOrder) {
    BoardModel board = boardOf(". 3 . . / b1 . O . / . . X 2 / 4 . . O");
    EXPECT_EQ(board.freeRunes(), (std::vector<CellPos>{{0, 0}, {1, 3}, {3, 1}}));
    EXPECT_EQ(board.count(CellKind::Obstruction), 2);
    EXPECT_EQ(board.count(CellKind::Xblock), 1);
    EXPECT_EQ(board.countWhere([](const Cell& c) { return c.bound; }), 1);
}

TEST(BoardNotation, BadBoardsAreRefusedAndLeaveTheBoardAsItWas) {
    const std::pair<const char*, const char*> cases[] = {
        {". . . . / . . . . / . . . .", "a board has four rows separated by '/'"},
        {". . . . / . . . . / . . . . / . . .", "every board row has four cells"},
        {". . . . / . . . . / . . . . / . . . 12", "unknown board cell '12'"},
        {". . . . / . . . . / . . . . / . . . bX", "unknown board cell 'bX'"},
        {". . . . / . . . . / . . . . / . . . Q", "unknown board cell 'Q'"},
    };
    for (const auto& [notation, error] : cases) {
        BoardModel board = boardOf("1 . . . / . . . . / . . . . / . . . .");
        EXPECT_EQ(parseBoard(notation, board), error);
        EXPECT_EQ(board.at(0, 3), Cell::rune(1));
    }
}

}  // namespace
}  // namespace vantor
