// The obstacles' single rules on a board and an obstacle state: what a firing does where it
// cannot, the clouds' draws, and the undoing (the cure, the removal, the X-block check, the
// points of an obstruction rune).

#include "rules/Obstacles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Random.h"
#include "rules/BoardText.h"

namespace vantor::rules {
namespace {

BoardModel boardOf(const std::string& text) {
    BoardModel board;
    EXPECT_EQ(parseBoard(text, board), "");
    return board;
}

int darkRunes(const BoardModel& board) {
    return board.countWhere([](const Cell& c) { return c.dark; });
}

TEST(Obstacles, AFiringWithNothingToActOnKeepsItsCountdownRunOut) {
    std::vector<GameEvent> events;
    ObstacleState o;
    o.blackM = -1;
    o.xblockM = -1;
    o.banghaeM = -1;
    Random random(1);

    // Black with only a bound rune and obstacles: nothing darkens.
    BoardModel noFreeRune = boardOf("b1 . . . / . . . . / O X . . / . . . .");
    EXPECT_FALSE(fireBlack(noFreeRune, o, events));
    EXPECT_EQ(darkRunes(noFreeRune), 0);
    EXPECT_EQ(o.blackM, -1);

    // A second X-block while one stands, and any placement on a full board.
    BoardModel standing = boardOf(". . . . / . . . . / . . X . / . . . .");
    EXPECT_FALSE(placeXblock(standing, o, random, events));
    EXPECT_EQ(standing.count(CellKind::Xblock), 1);
    BoardModel full = boardOf("1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 2 1");
    EXPECT_FALSE(placeXblock(full, o, random, events));
    EXPECT_FALSE(placeObstruction(full, o, random, events));
    EXPECT_EQ(o.xblockM, -1);
    EXPECT_EQ(o.banghaeM, -1);
    EXPECT_EQ(o.banghaecount, 0);
    EXPECT_TRUE(events.empty());

    // Bind with no free rune binds nothing and tells that nothing is left to play.
    BoardModel allBound = boardOf(". . . . / . . . . / . . . . / b1 b2 . .");
    o.bindM = -1;
    EXPECT_FALSE(bindFirstFree(allBound, o, events));
    EXPECT_EQ(o.bindM, -1);
}

TEST(Obstacles, APlacementTakesTheOnlyEmptyCell) {
    std::vector<GameEvent> events;
    ObstacleState o;
    Random random(1);
    BoardModel board = boardOf("1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 2 .");
    std::optional<CellPos> p = placeObstruction(board, o, random, events);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, (CellPos{3, 0}));
    EXPECT_EQ(board.at(3, 0).kind, CellKind::Obstruction);
    EXPECT_EQ(o.banghaeM, 16);
    EXPECT_EQ(o.banghaecount, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::ObstaclePlaced);
    EXPECT_EQ(events[0].level, indexOf(ObstacleKind::Banghae));
}

TEST(Obstacles, EachCloudDrawsItsOwnCellFromAllSixteen) {
    // Column then row for each cloud, occupied or not; both may land on the same cell.
    for (unsigned seed : {13u, 15u, 99u}) {
        SCOPED_TRACE(seed);
        Random draws(seed);
        const CellPos first{draws.range(0, 4), draws.range(0, 4)};
        const CellPos second{draws.range(0, 4), draws.range(0, 4)};
        Random random(seed);
        ObstacleState o;
        std::vector<GameEvent> events;
        fireClouds(o, random, events);
        EXPECT_EQ(o.clouds[0], first);
        EXPECT_EQ(o.clouds[1], second);
        EXPECT_EQ(o.smokecount, 1);
        EXPECT_EQ(o.cloudM, 25);
    }
    // Seed 13 puts both on cell (2, 0).
    Random random(13);
    ObstacleState o;
    std::vector<GameEvent> events;
    fireClouds(o, random, events);
    EXPECT_EQ(o.clouds[0], o.clouds[1]);
    clearClouds(o, events);
    EXPECT_EQ(o.smokecount, 0);
}

TEST(Obstacles, TheUndoingRules) {
    std::vector<GameEvent> events;
    ObstacleState o;

    // The cure: both bound runes are free, then all five free runes lose their darkness.
    BoardModel board = boardOf(". . . . / . . . . / 3 4 5 . / b1 . b2 .");
    ObstacleState black;
    fireBlack(board, black, events);
    EXPECT_EQ(darkRunes(board), 3);
    events.clear();
    freeBoundRunes(board, events);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(board.freeRunes().size(), 5u);
    liftDarkness(board, events);
    EXPECT_EQ(darkRunes(board), 0);

    // The removal takes the first obstruction rune in scan order: the one in column 0.
    BoardModel stones = boardOf("O . . . / . O . . / . . O . / 1 . . .");
    EXPECT_EQ(removeObstruction(stones, events), (CellPos{0, 3}));
    EXPECT_EQ(formatBoard(stones), formatBoard(boardOf(". . . . / . O . . / . . O . / 1 . . .")));
    BoardModel none = boardOf(". . . . / . . . . / . . . . / 1 . . .");
    EXPECT_FALSE(removeObstruction(none, events));

    // The X-block check follows the board, for a game that has the kind on.
    o.xblockChk = 1;
    checkXblock(none, o, events);
    EXPECT_EQ(o.xblockChk, 1);  // the kind is off: nothing read
    o.xblockgame = 1;
    checkXblock(none, o, events);
    EXPECT_EQ(o.xblockChk, 0);
    checkXblock(boardOf(". . . . / . . . . / . . X . / . . . ."), o, events);
    EXPECT_EQ(o.xblockChk, 1);

    // An obstruction rune scored: 18 points, the count down by two.
    o.banghaecount = 3;
    EXPECT_EQ(scoreObstruction(o, events), 18);
    EXPECT_EQ(o.banghaecount, 1);
}

TEST(Obstacles, AKindSwitchedOnStaysOnAndIsToldOnce) {
    ObstacleState o;
    std::vector<GameEvent> events;
    switchObstaclesOn(o, {ObstacleKind::Cloud, ObstacleKind::Bind}, events);
    switchObstaclesOn(o, {ObstacleKind::Cloud}, events);
    EXPECT_EQ(o.cloudgame, 1);
    EXPECT_EQ(o.bindgame, 1);
    EXPECT_EQ(o.blackgame, 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].level, indexOf(ObstacleKind::Bind));
}

}  // namespace
}  // namespace vantor::rules
