// The tutorial's rows and pages and the help video without a scene: which row fires when and
// what it tells, where the closing rune goes, when the help video is offered, and its one free
// deletion.

#include "rules/Tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/Random.h"
#include "rules/BoardText.h"
#include "rules/MissionCodes.h"
#include "rules/ScoreRules.h"
#include "tests/board/BoardOf.h"
#include "tests/rules/GameFixtures.h"

namespace vantor::rules {
namespace {

using testing::boardOf;

// The tutorial's and the help video's events, each kind by name and its value.
std::string told(const std::vector<GameEvent>& events) {
    // Events of other kinds are dropped, so the expected strings do not depend on the moves,
    // merges or spawns told in between. Only `value` is printed; tests that care about `level` or
    // `to` read them from the event.
    const EventKind kinds[] = {
        EventKind::TutorialPage,        EventKind::TutorialHighlight, EventKind::TutorialDemo,
        EventKind::TutorialIconsHidden, EventKind::TutorialCleared,   EventKind::TutorialPageClosed,
        EventKind::HelpOffered,         EventKind::HelpTaken,         EventKind::HelpUsed,
    };
    std::ostringstream out;
    for (const GameEvent& e : events) {
        if (std::find(std::begin(kinds), std::end(kinds), e.kind) == std::end(kinds)) continue;
        // A space goes in only once something has been written, so no events give exactly the
        // empty string that the quiet cases expect.
        if (out.tellp() > 0) out << ' ';
        out << nameOf(e.kind) << ':' << e.value;
    }
    return out.str();
}

TEST(Tutorial, EachRowFiresOnceAtItsMoveInOrder) {
    struct Case {
        int tuto, tmove, clearrune;
        int newTuto, page, highlight;
        std::optional<ObstacleKind> demo;
    };
    // After the first row, row n fires at move 10 * n and opens page n. The first row goes by the
    // level-4 rune and restarts the count, which is why row 1 is due at 10 and not at 50. A
    // highlight of 0 is a real one; -1 stands for none and comes with the demonstrations.
    const Case cases[] = {
        {0, 40, 4, 1, 0, 4, {}},
        {1, 10, 5, 2, 1, 1, {}},
        {2, 20, 5, 3, 2, 0, {}},
        {3, 30, 5, 4, 3, -1, ObstacleKind::Xblock},
        {4, 40, 5, 5, 4, 3, {}},
        {5, 50, 5, 6, 5, -1, ObstacleKind::Black},
        {6, 60, 5, 7, 6, -1, ObstacleKind::Bind},
        {7, 70, 5, 8, 7, 5, {}},
        {8, 80, 5, 9, 8, -1, ObstacleKind::Cloud},
        {9, 90, 5, 10, 9, -1, ObstacleKind::Banghae},
        {10, 100, 5, 11, 10, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tuto);
        auto row = tutorialRowFor(c.tuto, c.tmove, c.clearrune);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->newTuto, c.newTuto);
        EXPECT_EQ(row->page, c.page);
        EXPECT_EQ(row->magicHighlight, c.highlight);
        EXPECT_EQ(row->demo, c.demo);
        EXPECT_EQ(row->hideIcons, c.demo.has_value());
        EXPECT_EQ(row->resetTmove, c.tuto == 0);
        EXPECT_FALSE(row->forcedClear);
    }
    // The closing row is due at 101, one move after row 10. It opens no page and leaves tuto at
    // 11, so the step number alone does not show that the tutorial has ended.
    auto last = tutorialRowFor(11, 101, 9);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->forcedClear);
    EXPECT_EQ(last->newTuto, 11);
    EXPECT_EQ(last->page, -1);
}

TEST(Tutorial, NothingFiresOffItsMove) {
    struct Case {
        int tuto, tmove, clearrune;
    };
    // The first row wants rune 4 exactly, neither 3 nor 5. Later rows are tried one move early and
    // one late, and {2, 10} asks for row 1's move after that row has fired: the step has moved on,
    // so it cannot fire twice.
    const Case cases[] = {{0, 40, 3}, {0, 40, 5},   {1, 9, 4},    {1, 11, 4},  {2, 10, 4},
                          {3, 20, 4}, {11, 100, 4}, {11, 102, 4}, {12, 101, 4}};
    for (const Case& c : cases)
        EXPECT_FALSE(tutorialRowFor(c.tuto, c.tmove, c.clearrune)) << c.tuto << "/" << c.tmove;
}

TEST(Tutorial, TheClosingRuneTakesAnEmptyCellElseTheLowestFreeRune) {
    Random random;
    BoardModel board;
    board.set({2, 3}, Cell::rune(5));
    // Fifteen cells are empty and the draw may pick any of them, so the test asks only that the
    // cell is empty.
    auto cell = forcedClearCell(board, random);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(board.at(*cell).empty());

    BoardModel full;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            full.set({x, y}, Cell::rune(3 + (x + y) % 2));
    full.set({1, 2}, Cell::rune(1, true));  // bound: left alone
    full.set({3, 1}, Cell::rune(2));
    full.set({0, 0}, Cell::xblock());
    // Level 1 at (1, 2) is lower but bound, so the choice falls on the 2 at (3, 1), ahead of the
    // 3s and 4s that fill the other cells. The X-block is no rune and does not compete.
    EXPECT_EQ(forcedClearCell(full, random), (CellPos{3, 1}));

    BoardModel blocked;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            blocked.set({x, y}, Cell::obstruction());
    blocked.set({0, 0}, Cell::xblock());
    // With no empty cell and no free rune there is still an answer. The X-block at (0, 0) is
    // passed over for the obstruction at (0, 1), the next cell when y runs inside x.
    EXPECT_EQ(forcedClearCell(blocked, random), (CellPos{0, 1}));
}

TEST(Tutorial, AStepCountsTheMoveAndTellsItsRow) {
    const char* open = ". . . . / . . . . / . . . . / 1 . . .";
    const char* full = "1 2 3 4 / 5 6 7 8 / 9 10 1 2 / 3 4 5 6";
    // The step counts the move before it looks for a row, so `before` stands one move short: tmove
    // 9 becomes 10 and row 1 fires. Fields left out of `before` keep their defaults, page -1 and
    // no highlights. `highlights` has one bit for each highlight and gathers them: after pages 0
    // and 1 it is 16 + 2 = 18.
    struct Case {
        const char* name;
        TutorialState before;
        int clearrune;
        const char* board;
        const char* events;
        int tuto, tmove, page;
        unsigned highlights;
    };
    const Case cases[] = {
        {"the first level-4 rune opens page 0 and starts the counting",
         {true, 0, 39},
         4,
         open,
         "TutorialPage:0 TutorialHighlight:4",
         1,
         0,
         0,
         1u << 4},
        {"ten moves later page 1; page 0 goes",
         {true, 1, 9, 0, 1u << 4},
         5,
         open,
         "TutorialPage:1 TutorialHighlight:1",
         2,
         10,
         1,
         (1u << 4) | (1u << 1)},
        {"the X-block comes with page 3",
         {true, 3, 29},
         5,
         open,
         "TutorialDemo:2 TutorialPage:3 TutorialIconsHidden:0",
         4,
         30,
         3,
         0},
        {"the obstruction rune needs an empty cell; its page comes anyway",
         {true, 9, 89},
         5,
         full,
         "TutorialPage:9 TutorialIconsHidden:0",
         10,
         90,
         9,
         0},
        {"the obstruction rune with a cell for it",
         {true, 9, 89},
         5,
         open,
         "TutorialDemo:4 TutorialPage:9 TutorialIconsHidden:0",
         10,
         90,
         9,
         0},
        {"a move between rows only counts", {true, 2, 11, 1}, 5, open, "", 2, 12, 1, 0},
        {"a level-4 rune before the tutorial's start row is not the first page",
         {true, 1, 3},
         4,
         open,
         "",
         1,
         4,
         -1,
         0},
        {"outside the tutorial nothing counts", {false, 0, 39}, 4, open, "", 0, 39, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialState t = c.before;
        Random random(3);
        std::vector<GameEvent> events;
        stepTutorial(t, boardOf(c.board), c.clearrune, random, events);
        // The string fixes the order as well: a demonstration is told before its page, and the
        // page before its highlight or the hidden icons. On the full board the demonstration is
        // left out while the page still comes.
        EXPECT_EQ(told(events), c.events);
        EXPECT_EQ(t.tuto, c.tuto);
        EXPECT_EQ(t.tmove, c.tmove);
        EXPECT_EQ(t.page, c.page);
        EXPECT_EQ(t.highlights, c.highlights);
    }
}

TEST(Tutorial, TheClosingRowEndsTheTutorialWithARuneOnADrawnCell) {
    // One move short of the closing row: the step below counts it to 101.
    TutorialState t{true, 11, 100};
    Random random(3);
    std::vector<GameEvent> events;
    const BoardModel board = boardOf(". . . . / . . . . / . . . . / 1 . . .");
    stepTutorial(t, board, 6, random, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::TutorialCleared);
    EXPECT_EQ(events[0].level, kTutorialClearRune);
    EXPECT_EQ(events[0].value, kTutorialClearScore);
    // `board` is const here, so the step only names the cell; putting the rune there is left to
    // its caller.
    EXPECT_TRUE(board.at(events[0].to).empty());
    // The cell is the generator's first draw, as the board would draw it.
    Random same(3);
    // Holds only while the step draws nothing from the generator before the cell. An extra draw
    // ahead of it would move the closing rune, and with it the outcome of games recorded by their
    // seed.
    EXPECT_EQ(events[0].to, board.randomEmptyCell(same));
    // Clearing `guided` is what ends the tutorial: the next step returns early, before it counts
    // the move or looks up a row.
    EXPECT_FALSE(t.guided);
    EXPECT_EQ(t.tmove, kTutorialClearMoves);

    // Ended, it counts no more moves.
    events.clear();
    stepTutorial(t, board, 6, random, events);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(t.tmove, kTutorialClearMoves);
}

TEST(Tutorial, APageClosesOnceAndTellsWhetherAHighlightWaits) {
    struct Case {
        const char* name;
        TutorialState before;
        bool closed;
        int level;
    };
    // `level` is a flag here: 1 while highlights are set as the page closes, otherwise 0. The last
    // case has a highlight but no page, and then no event comes at all.
    const Case cases[] = {
        {"page 0 with its highlight", {true, 1, 3, 0, 1u << 4}, true, 1},
        {"page 3 with no highlight yet", {true, 4, 30, 3, 0}, true, 0},
        {"no page open", {true, 4, 31, -1, 1u << 4}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialState t = c.before;
        std::vector<GameEvent> events;
        EXPECT_EQ(closeTutorialPage(t, events), c.closed);
        EXPECT_EQ(t.page, -1);
        ASSERT_EQ(events.size(), c.closed ? 1u : 0u);
        if (!c.closed) continue;
        // The event carries the page that was open, read before page goes back to -1.
        EXPECT_EQ(told(events), "TutorialPageClosed:" + std::to_string(c.before.page));
        EXPECT_EQ(events[0].level, c.level);
        // A second press closes nothing.
        EXPECT_FALSE(closeTutorialPage(t, events));
        EXPECT_EQ(events.size(), 1u);
    }
}

TEST(Tutorial, TheHelpVideoIsOfferedOnAFullBoardThatCanStillMerge) {
    // The only pair is the two 5s at the right end of the lower rows. The second case empties one
    // cell of this same board, so the empty cell alone turns the offer off.
    const char* pair = "1 2 3 4 / 5 6 7 8 / 9 10 1 5 / 0 2 4 5";
    struct Case {
        const char* name;
        const char* board;
        TutorialState tutorial;
        bool ended;
        bool offered;
    };
    // The offer needs all conditions at once: a full board, a possible merge, a video not yet
    // used, no tutorial and a game still running. Each refused case breaks one of them. Two
    // obstruction runes side by side count as a possible merge.
    const Case cases[] = {
        {"full with a pair", pair, {}, false, true},
        {"a cell empty", "1 2 3 4 / 5 6 7 8 / 9 10 1 5 / . 2 4 5", {}, false, false},
        {"full without a pair", "1 2 3 4 / 5 6 7 8 / 9 10 1 2 / 3 4 5 6", {}, false, false},
        {"held only by two obstruction runes side by side",
         "1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 O O",
         {},
         false,
         true},
        {"watched, its deletion waiting", pair, {.adv = kHelpDeletionPending}, false, false},
        {"used in this game", pair, {.adv = kHelpUsed}, false, false},
        {"in the tutorial", pair, {.guided = true}, false, false},
        {"after the end", pair, {}, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helpOffered(c.tutorial, boardOf(c.board), c.ended), c.offered) << c.name;
}

// `adv` goes one way, from unused through pending to used. Taking the video works only from unused
// and spending the deletion only from pending; a refused call returns false and leaves the state
// as it was.
TEST(Tutorial, TheVideoGrantsOneFreeDeletionPerGame) {
    TutorialState t;
    std::vector<GameEvent> events;
    EXPECT_FALSE(spendHelpDeletion(t, events));  // nothing waits: the deletion is paid
    EXPECT_FALSE(takeHelp(t, true, events));     // a reward after the end is not taken
    EXPECT_EQ(t.adv, kHelpUnused);
    EXPECT_TRUE(takeHelp(t, false, events));
    EXPECT_EQ(t.adv, kHelpDeletionPending);
    EXPECT_FALSE(takeHelp(t, false, events));  // a second video grants nothing
    EXPECT_TRUE(spendHelpDeletion(t, events));
    EXPECT_EQ(t.adv, kHelpUsed);
    EXPECT_FALSE(spendHelpDeletion(t, events));
    EXPECT_FALSE(takeHelp(t, false, events));
    // The same list was passed to every call, so this also shows that the five refused calls told
    // nothing.
    EXPECT_EQ(told(events), "HelpTaken:0 HelpUsed:0");
}

// The last field makes the game a guided one; the test below checks that it reaches the tutorial's
// state.
const Selection kTutorial{MissionCode::kPractice, 100, 1, true};

TEST(Tutorial, TheTutorialGameRunsOnTheStateToItsClear) {
    GameState s = playing(kTutorial, ". . . . / . . . . / . . . . / 3 3 . .");
    EXPECT_TRUE(s.tutorial.guided);
    // The merge of the two 3s has to be the one that raises clearrune to 4, as the first row waits
    // for that level.
    s.clearrune = 3;
    Random random(5);
    Step first = playMove(s, Direction::Right, 1000, random);
    EXPECT_EQ(first.state.tutorial.tuto, 1);
    EXPECT_EQ(first.state.tutorial.page, 0);

    // The page is closed as an input at its time; the clocks run up to it.
    Step closed = closePage(first.state, 4000);
    EXPECT_EQ(told(closed.events), "TutorialPageClosed:0");
    EXPECT_EQ(closed.state.nowMs, 4000);
    EXPECT_EQ(closed.state.tutorial.page, -1);
    EXPECT_TRUE(closePage(closed.state, 4100).events.empty());

    // 101 moves after page 0: the closing rune, 12000 points and the clear, with its bonus.
    GameState last = closed.state;
    // Jumps to just before the closing row instead of playing a hundred moves. Both fields are
    // needed, since the row is found by step and move count together.
    last.tutorial.tuto = 11;
    last.tutorial.tmove = 100;
    // Puts back a known board, so that the move right surely moves a rune and the runes left at
    // the end can be counted.
    parseBoard(". . . . / . . . . / . . . . / 1 . . .", last.board);
    Step end = playMove(last, Direction::Right, 5000, random);
    EXPECT_TRUE(end.state.over);
    EXPECT_EQ(end.state.outcome, Outcome::Cleared);
    EXPECT_FALSE(end.state.tutorial.guided);
    EXPECT_EQ(end.state.clearrune, kTutorialClearRune);
    EXPECT_EQ(end.state.levelclearrune, kTutorialClearRune);
    // The runes left pay their bonus: the level 1 moved right, the spawned 0, the level 10.
    EXPECT_EQ(end.state.bonus, runeBonus(1) + runeBonus(kTutorialClearRune));
    EXPECT_EQ(end.state.score, kTutorialClearScore + end.state.bonus);
    // The moved rune, the one spawned by the move and the closing rune. The closing rune is really
    // on the board here, where stepTutorial alone only told its cell.
    EXPECT_EQ(end.state.board.count(CellKind::Rune), 3);
}

TEST(Tutorial, TheDemonstrationsRunTheObstaclesRulesOnTheState) {
    struct Case {
        const char* name;
        int tuto;  // the step before the row; tmove stands one move before it
        const char* board;
        // A plain function pointer is enough because the checks capture nothing; a lambda that
        // captured a local would not convert to it.
        bool (*shown)(const GameState&);
    };
    const char* open = ". . . . / . 2 . . / . . . . / 1 . . .";
    const Case cases[] = {
        {"the X-block on an empty cell", 3, open,
         [](const GameState& s) {
             return s.board.count(CellKind::Xblock) == 1 && s.obstacles.xblockChk == 1;
         }},
        {"black darkens the free runes", 5, open,
         [](const GameState& s) {
             for (CellPos p : s.board.freeRunes())
                 if (!s.board.at(p).dark) return false;
             // The loop above passes when there are no free runes, so the board must be shown to
             // have some.
             return !s.board.freeRunes().empty();
         }},
        {"the bind waits for the still board", 6, open,
         [](const GameState& s) { return s.obstacles.bindsWaiting == 1; }},
        {"the clouds cover the board", 8, open,
         [](const GameState& s) { return s.obstacles.smokecount == 1; }},
        {"the obstruction rune on an empty cell", 9, open,
         [](const GameState& s) {
             return s.board.count(CellKind::Obstruction) == 1 && s.obstacles.banghaecount == 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState s = playing(kTutorial, c.board);
        s.clearrune = 5;
        s.tutorial.tuto = c.tuto;
        // One move before the row: for step 3 this is 29, and tutorialStep counts it to 30.
        s.tutorial.tmove = 10 * c.tuto - 1;
        Random random(5);
        std::vector<GameEvent> events;
        tutorialStep(s, random, events);
        EXPECT_TRUE(c.shown(s));
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().kind, EventKind::TutorialDemo);
        // No obstacle kind is switched on: the countdowns stay still.
        for (ObstacleKind kind : kObstacleKinds)
            EXPECT_FALSE(s.obstacles.on(kind));
    }
    // A placement tells its cell with the demonstration.
    GameState s = playing(kTutorial, open);
    s.tutorial = {true, 3, 29};
    Random random(5);
    std::vector<GameEvent> events;
    tutorialStep(s, random, events);
    ASSERT_EQ(events.front().kind, EventKind::TutorialDemo);
    // A level of 1 comes with the demonstration that has placed its obstacle, and `to` then names
    // a cell that already holds it.
    EXPECT_EQ(events.front().level, 1);
    EXPECT_EQ(s.board.at(events.front().to).kind, CellKind::Xblock);
}

TEST(Tutorial, TheHelpVideosInputsRunTheClocksAndChangeOnlyTheVideo) {
    const Selection timeMode{MissionCode::kTimeMode, 0, 1};
    GameState s = playing(timeMode, "1 2 3 4 / 5 6 7 8 / 9 10 1 5 / 0 2 4 5");
    // The input runs the clocks up to its time before it takes effect, so the 7000 ms are paid
    // from the time left. The result is a new state and `s` stays as it was, which lets the late
    // case below start from it again.
    Step watched = watchHelpVideo(s, 7000);
    EXPECT_EQ(told(watched.events), "HelpTaken:0");
    EXPECT_EQ(watched.state.timeLeftMs, s.timeLeftMs - 7000);
    EXPECT_EQ(watched.state.tutorial.adv, kHelpDeletionPending);
    EXPECT_EQ(watched.state.board, s.board);

    Step declined = declineHelpDeletion(watched.state, 9000);
    // Declining tells the same event as spending the deletion and leaves the same state, so the
    // chance is gone for this game and a later video changes nothing.
    EXPECT_EQ(told(declined.events), "HelpUsed:0");
    EXPECT_EQ(declined.state.tutorial.adv, kHelpUsed);
    EXPECT_TRUE(watchHelpVideo(declined.state, 9500).events.empty());

    // A video that ends after the time has run out grants nothing.
    Step late = watchHelpVideo(s, 200000);
    EXPECT_TRUE(late.state.over);
    EXPECT_EQ(late.state.tutorial.adv, kHelpUnused);
}

}  // namespace
}  // namespace vantor::rules
