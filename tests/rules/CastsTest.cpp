// The eight skills on the state alone: what each does to the board, the limits and the mana,
// the pickers of the swap and the deletion with the clocks they hold, and every refusal.

#include "rules/Casts.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/Random.h"
#include "rules/BoardSpells.h"
#include "rules/BoardText.h"
#include "rules/MissionCodes.h"
#include "rules/Tutorial.h"
#include "tests/rules/GameFixtures.h"

namespace vantor::rules {
namespace {

// Takes an int because the event carries the reason as a plain value. The switch has no default,
// so a compiler that checks enum switches can point out a new reason without a name here; a value
// outside the enum falls through to the question mark.
const char* refusalName(int value) {
    switch (static_cast<CastRefusal>(value)) {
        case CastRefusal::None:
            return "None";
        case CastRefusal::UnknownSkill:
            return "UnknownSkill";
        case CastRefusal::GameOver:
            return "GameOver";
        case CastRefusal::Busy:
            return "Busy";
        case CastRefusal::BadTarget:
            return "BadTarget";
        case CastRefusal::BoardFull:
            return "BoardFull";
        case CastRefusal::NothingToClear:
            return "NothingToClear";
        case CastRefusal::NothingToCure:
            return "NothingToCure";
        case CastRefusal::NoLimit:
            return "NoLimit";
        case CastRefusal::ShortOfMana:
            return "ShortOfMana";
        case CastRefusal::EmptyCell:
            return "EmptyCell";
        case CastRefusal::NotASource:
            return "NotASource";
        case CastRefusal::NotATarget:
            return "NotATarget";
    }
    return "?";
}

// x and y are joined without a separator, so (3,0) reads 30. This stays unambiguous while both are
// single digits, as on the four by four board.
std::string cell(CellPos p) {
    return std::to_string(p.x) + std::to_string(p.y);
}

// What a cast told, one word per event: its value, the cell it acted on ("@xy"), a refusal by
// its reason. The shuffle's rune moves are left out (they depend on the draws).
std::string told(const std::vector<GameEvent>& events) {
    std::ostringstream out;
    for (const GameEvent& e : events) {
        // Skipping comes before the separator is written, so a left-out event leaves no double
        // space behind.
        if (e.kind == EventKind::RuneShuffled) continue;
        if (out.tellp() > 0) out << ' ';
        out << nameOf(e.kind);
        // The number worth showing sits in a different field from kind to kind: the cell acted on
        // in to, the chosen swap source in from, the picker's skill in level. A new event kind
        // falls to the default and shows its value.
        switch (e.kind) {
            case EventKind::CastRefused:
                out << ':' << refusalName(e.value);
                break;
            case EventKind::CellCleared:
            case EventKind::RuneSummoned:
            case EventKind::RuneFreed:
            case EventKind::DarknessLifted:
                out << '@' << cell(e.to);
                break;
            case EventKind::SwapSourceChosen:
                out << '@' << cell(e.from);
                break;
            case EventKind::RunesSwapped:
                out << '@' << cell(e.from) << '>' << cell(e.to);
                break;
            case EventKind::PickerOpened:
            case EventKind::PickerClosed:
                out << ':' << e.level;
                break;
            default:
                out << ':' << e.value;
        }
    }
    return out.str();
}

// formatBoard ends each row with a line break, the last one too, so the text ends in a slash. The
// expected boards in the tables are written that way, without the spaces around the slash that the
// input notation uses.
std::string boardText(const BoardModel& board) {
    std::string text = formatBoard(board);
    for (char& c : text) {
        if (c == '\n') c = '/';
    }
    return text;
}

const Selection kPractice{MissionCode::kPractice, 0, 1};
const Selection kMoveMode{MissionCode::kMoveMode, 0, 1};
const Selection kTimeMode{MissionCode::kTimeMode, 0, 1};

// A game of `selection` in play on `board` with `mp` mana, its clocks running from time 0.
GameState playingWith(Selection selection, const std::string& board, int mp) {
    GameState s = playing(selection, board);
    s.mp = mp;
    return s;
}

// switchOf gives access to the stored switch itself, so the assignment turns the kind on in s.
// This does not put an obstacle on the board; the tests set cells and counters on their own.
void switchOn(GameState& s, ObstacleKind kind) {
    s.obstacles.switchOf(kind) = 1;
}

// The cell is copied, changed and set back whole, so its rune and its binding survive the
// darkening.
void darken(GameState& s, CellPos p) {
    Cell c = s.board.at(p);
    c.dark = true;
    s.board.set(p, c);
}

TEST(Casts, EachSkillActsPaysAndRefusesWithItsReason) {
    struct Case {
        const char* name;
        Selection selection;
        const char* board;
        int mp;
        void (*setUp)(GameState&);
        int skill;
        CastTarget target;
        const char* events;
        const char* after;  // the board afterwards, or nullptr when the draws decide it
        int mpAfter;
    };
    // For rows that need nothing beyond board and mana. It has no captures, so it converts to the
    // plain function pointer that Case holds.
    const auto none = [](GameState&) {};
    const CastTarget any = CastTarget::none();
    // Accepted casts tell the price paid, the effects, then the mana left: the deletion at 60 mana
    // reads SkillCast:40, CellCleared@30, ManaChanged:20. What follows from the new board comes
    // after that. In the summon row that ends the game, both neighbours of the one empty cell hold
    // 5, so no draw of 1 to 3 can make a pair and the outcome does not depend on the generator.
    const Case cases[] = {
        // 1, the shuffle
        {"the shuffle pays its 10", kPractice, "3 . b2 . / . 5 . X / 1 . 0 . / b4 . 7 .", 10, none,
         1, any, "SkillCast:10 ManaChanged:0", nullptr, 0},
        {"the shuffle needs an empty cell", kPractice, "1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 2 1", 60,
         none, 1, any, "CastRefused:BoardFull", "1 2 1 2/2 1 2 1/1 2 1 2/2 1 2 1/", 60},
        {"the shuffle short of mana", kPractice, "3 . . . / . . . . / . . . . / . . . .", 9, none,
         1, any, "CastRefused:ShortOfMana", "3 . . ./. . . ./. . . ./. . . ./", 9},
        {"the tutorial's shuffle costs nothing", kPractice, "3 . . . / . . . . / . . . . / . . . .",
         0, [](GameState& s) { s.tutorial.guided = true; }, 1, any, "SkillCast:0 ManaChanged:0",
         nullptr, 0},
        {"a cell for the shuffle is bad input", kPractice, "3 . . . / . . . . / . . . . / . . . .",
         10, none, 1, CastTarget::at({0, 0}), "CastRefused:BadTarget",
         "3 . . ./. . . ./. . . ./. . . ./", 10},
        // 2, the swap with both cells at once
        {"the swap exchanges two free neighbours, no merge", kMoveMode,
         ". . . . / . . . . / 5 . . . / 3 5 . .", 20, none, 2, CastTarget::swap({0, 0}, {0, 1}),
         "SkillCast:20 RunesSwapped@00>01 ManaChanged:0", ". . . ./. . . ./3 . . ./5 5 . ./", 0},
        {"the swap onto a bound rune", kMoveMode, ". . . . / . . . . / 5 . . . / 3 b4 . .", 20,
         none, 2, CastTarget::swap({0, 0}, {1, 0}), "CastRefused:NotATarget",
         ". . . ./. . . ./5 . . ./3 b4 . ./", 20},
        {"the swap onto a cell that is no neighbour", kMoveMode,
         ". . . . / 4 . . . / 5 . . . / 3 . . .", 20, none, 2, CastTarget::swap({0, 0}, {0, 2}),
         "CastRefused:NotATarget", ". . . ./4 . . ./5 . . ./3 . . ./", 20},
        {"a swap source without a free neighbour", kMoveMode,
         ". . . . / . . . . / . . . . / 3 . . 4", 20, none, 2, CastTarget::swap({0, 0}, {1, 0}),
         "CastRefused:NotASource", ". . . ./. . . ./. . . ./3 . . 4/", 20},
        {"the swap on a full board", kMoveMode, "1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 2 1", 20, none,
         2, CastTarget::swap({0, 0}, {0, 1}), "CastRefused:BoardFull",
         "1 2 1 2/2 1 2 1/1 2 1 2/2 1 2 1/", 20},
        {"a cell off the board", kMoveMode, ". . . . / . . . . / 5 . . . / 3 5 . .", 20, none, 2,
         CastTarget::swap({0, 0}, {0, -1}), "CastRefused:BadTarget",
         ". . . ./. . . ./5 . . ./3 5 . ./", 20},
        // 3, the clearing
        {"the clearing takes the obstruction runes and doubles their countdown", kMoveMode,
         "1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 O O", 30,
         [](GameState& s) {
             switchOn(s, ObstacleKind::Banghae);
             // The counter is set by hand and has to agree with the two O runes in the row's
             // board.
             s.obstacles.banghaecount = 2;
         },
         3, any, "SkillCast:30 CellCleared@20 CellCleared@30 ManaChanged:0",
         "1 2 1 2/2 1 2 1/1 2 1 2/2 1 . ./", 0},
        {"the clearing takes the clouds", kMoveMode, "1 . . . / . . . . / . . . . / . . . .", 30,
         [](GameState& s) {
             // Clouds are kept as a switch and a counter and not in the cells, so the expected
             // board is the same before and after.
             switchOn(s, ObstacleKind::Cloud);
             s.obstacles.smokecount = 1;
         },
         3, any, "SkillCast:30 CloudsCleared:0 ManaChanged:0", "1 . . ./. . . ./. . . ./. . . ./",
         0},
        {"nothing to clear", kMoveMode, "1 . . . / . . . . / . X . . / . . . .", 60, none, 3, any,
         "CastRefused:NothingToClear", "1 . . ./. . . ./. X . ./. . . ./", 60},
        // 4, the deletion with its cell at once
        {"the deletion takes an X-block", kMoveMode, "1 . . . / . . . . / . X . . / . . . 2", 40,
         none, 4, CastTarget::at({1, 1}), "SkillCast:40 CellCleared@11 ManaChanged:0",
         "1 . . ./. . . ./. . . ./. . . 2/", 0},
        {"the last X-block gone, its countdown runs again", kMoveMode,
         "1 . . . / . . . . / . X . . / . . . 2", 40,
         [](GameState& s) {
             switchOn(s, ObstacleKind::Xblock);
             // The check mark is what the deletion takes back once no X-block is left, told as
             // XblockChecked:0. The row above has the same board without the switch and the mark,
             // and gets no such event.
             s.obstacles.xblockChk = 1;
         },
         4, CastTarget::at({1, 1}), "SkillCast:40 CellCleared@11 XblockChecked:0 ManaChanged:0",
         "1 . . ./. . . ./. . . ./. . . 2/", 0},
        {"the deletion takes an obstruction rune", kMoveMode,
         "1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 O O", 60, none, 4, CastTarget::at({3, 0}),
         "SkillCast:40 CellCleared@30 ManaChanged:20", "1 2 1 2/2 1 2 1/1 2 1 2/2 1 O ./", 20},
        {"the deletion takes a bound rune", kMoveMode, ". . . . / . . . . / . . . . / b3 . . .", 40,
         none, 4, CastTarget::at({0, 0}), "SkillCast:40 CellCleared@00 ManaChanged:0",
         ". . . ./. . . ./. . . ./. . . ./", 0},
        {"the deletion on an empty cell", kMoveMode, "1 . . . / . . . . / . . . . / . . . .", 40,
         none, 4, CastTarget::at({2, 2}), "CastRefused:EmptyCell",
         "1 . . ./. . . ./. . . ./. . . ./", 40},
        // 5, the summon
        {"a summon that fills the board without a pair ends the game", kPractice,
         "1 2 3 4 / 5 6 7 8 / 9 10 1 5 / 3 4 5 .", 10, none, 5, any,
         "SkillCast:10 RuneSummoned@30 ManaChanged:0 BoardFull:0 GameOver:2", nullptr, 0},
        {"the summon on a full board", kPractice, "1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 2 1", 10, none,
         5, any, "CastRefused:BoardFull", "1 2 1 2/2 1 2 1/1 2 1 2/2 1 2 1/", 10},
        // 6, the cure
        {"the cure frees bound runes and lifts darkness, the countdowns go back", kMoveMode,
         ". . . . / . b3 . . / . . . . / 1 . . b2", 50,
         [](GameState& s) {
             switchOn(s, ObstacleKind::Bind);
             switchOn(s, ObstacleKind::Black);
             // Just the cell (0,0) is darkened here, yet the expected events lift darkness from
             // the two bound cells as well: the cure reports a freed rune's cell in both lists.
             // The empty-looking (0,0) holds the free 1.
             darken(s, {0, 0});
         },
         6, any,
         "SkillCast:50 Freed@12 Freed@30 DarknessLifted@00 DarknessLifted@12 DarknessLifted@30 "
         "ManaChanged:0",
         ". . . ./. 3 . ./. . . ./1 . . 2/", 0},
        {"nothing to cure", kMoveMode, ". . . . / . . . . / . . . . / 1 . . .", 50,
         [](GameState& s) { switchOn(s, ObstacleKind::Bind); }, 6, any, "CastRefused:NothingToCure",
         ". . . ./. . . ./. . . ./1 . . ./", 50},
        // 7 and 8, the limits
        {"50 more moves", kMoveMode, "1 . . . / . . . . / . . . . / . . . .", 40, none, 7, any,
         "SkillCast:40 LimitAdded:50 ManaChanged:0", "1 . . ./. . . ./. . . ./. . . ./", 0},
        {"more moves in a time game", kTimeMode, "1 . . . / . . . . / . . . . / . . . .", 40, none,
         7, any, "CastRefused:NoLimit", "1 . . ./. . . ./. . . ./. . . ./", 40},
        {"30 more seconds", kTimeMode, "1 . . . / . . . . / . . . . / . . . .", 40, none, 8, any,
         "SkillCast:40 LimitAdded:30000 ManaChanged:0", "1 . . ./. . . ./. . . ./. . . ./", 0},
        {"more time in a move game", kMoveMode, "1 . . . / . . . . / . . . . / . . . .", 60, none,
         8, any, "CastRefused:NoLimit", "1 . . ./. . . ./. . . ./. . . ./", 60},
        // Any skill
        {"a cast once the game is over", kMoveMode, "1 . . . / . . . . / . . . . / . . . .", 60,
         [](GameState& s) { s.over = true; }, 7, any, "CastRefused:GameOver",
         "1 . . ./. . . ./. . . ./. . . ./", 60},
        {"a cast while the clocks stand", kMoveMode, "1 . . . / . . . . / . . . . / . . . .", 40,
         [](GameState& s) { s.paused = true; }, 7, any, "SkillCast:40 LimitAdded:50 ManaChanged:0",
         "1 . . ./. . . ./. . . ./. . . ./", 0},
        {"no skill 9", kMoveMode, "1 . . . / . . . . / . . . . / . . . .", 60, none, 9, any,
         "CastRefused:UnknownSkill", "1 . . ./. . . ./. . . ./. . . ./", 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState s = playingWith(c.selection, c.board, c.mp);
        c.setUp(s);
        // The seed is fixed so that a failing row fails the same way again. Rows whose board
        // depends on the draws leave after as nullptr.
        Random random(7);
        Step step = cast(s, c.skill, c.target, 100, random);
        EXPECT_EQ(told(step.events), c.events);
        if (c.after) {
            EXPECT_EQ(boardText(step.state.board), c.after);
        }
        EXPECT_EQ(step.state.mp, c.mpAfter);
        // Swaps and deletions in this table bring their cells along, so no row may leave a picker
        // waiting.
        EXPECT_EQ(step.state.casts.waiting, 0);
        // The board and the game change only when the skill acts.
        const bool refused = !step.events.empty() && step.events[0].kind == EventKind::CastRefused;
        if (refused) {
            // A refused cast still runs the clocks up to its time. The comparison is therefore
            // with the state ticked to 100, not with s itself, and it covers the whole state:
            // mana, board, counters and casts.
            EXPECT_EQ(step.state, tick(s, 100).state);
        }
    }
}

TEST(Casts, WhatEachSkillLeavesInTheState) {
    Random random(7);
    // The counters are set to match what is on the board, two obstruction runes, plus one cloud
    // that has no cell. After the cast both counters must be back at 0 and both countdowns
    // restarted, or the obstacles would be counted twice later.
    GameState s = playingWith(kMoveMode, "1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 O O", 60);
    switchOn(s, ObstacleKind::Banghae);
    switchOn(s, ObstacleKind::Cloud);
    s.obstacles.smokecount = 1;
    s.obstacles.banghaecount = 2;
    GameState cleared = cast(s, 3, CastTarget::none(), 100, random).state;
    EXPECT_EQ(cleared.obstacles.countdownOf(ObstacleKind::Banghae), 32);
    EXPECT_EQ(cleared.obstacles.countdownOf(ObstacleKind::Cloud), 50);
    EXPECT_EQ(cleared.obstacles.banghaecount, 0);
    EXPECT_EQ(cleared.obstacles.smokecount, 0);

    s = playingWith(kMoveMode, ". . . . / . b3 . . / . . . . / 1 . . .", 50);
    switchOn(s, ObstacleKind::Bind);
    GameState cured = cast(s, 6, CastTarget::none(), 100, random).state;
    EXPECT_EQ(cured.obstacles.countdownOf(ObstacleKind::Bind), 50);
    EXPECT_EQ(cured.obstacles.countdownOf(ObstacleKind::Black), 0);  // black is off
    // cast returns a new state and leaves s as it was. The bound rune is therefore still there,
    // and the second cure differs from the first just by the black switch.
    switchOn(s, ObstacleKind::Black);
    cured = cast(s, 6, CastTarget::none(), 100, random).state;
    EXPECT_EQ(cured.obstacles.countdownOf(ObstacleKind::Black), 40);

    s = playingWith(kMoveMode, "1 . . . / . . . . / . . . . / . . . .", 40);
    // The move game starts with 300 moves here, and the 50 added make 350.
    EXPECT_EQ(cast(s, 7, CastTarget::none(), 100, random).state.moveCounter, 350);
    s = playingWith(kTimeMode, "1 . . . / . . . . / . . . . / . . . .", 40);
    s.timeLeftMs = 5000;
    // Setting the game's time to that of the cast means no time passes in between, so the sum is
    // exact: 5000 and 30000 milliseconds give 35000.
    s.nowMs = 100;
    GameState more = cast(s, 8, CastTarget::none(), 100, random).state;
    EXPECT_EQ(more.timeLeftMs, 35000);
    EXPECT_FALSE(more.over);
}

// The shuffle and the summon draw from the game's generator: the shuffle is the tested one, and
// the summon a level of 1 to 3 on an empty cell.
TEST(Casts, TheShuffleAndTheSummonDrawFromTheGamesGenerator) {
    GameState s = playingWith(kMoveMode, "3 . b2 . / . 5 . X / 1 . 0 . / b4 . 7 .", 10);
    Random random(21);
    // A second generator with the same seed predicts the draws. The direct call to
    // shuffleFreeRunes must give the same board as the cast, which also shows that the cast draws
    // nothing before the shuffle.
    Random same(21);
    Step step = cast(s, 1, CastTarget::none(), 100, random);
    const ShuffleResult expected = shuffleFreeRunes(s.board, same);
    EXPECT_EQ(step.state.board, expected.board);
    std::size_t moved = 0;
    for (const GameEvent& e : step.events) {
        if (e.kind != EventKind::RuneShuffled) continue;
        // Stops before indexing past the expected moves if the cast tells more of them.
        ASSERT_LT(moved, expected.moves.size());
        EXPECT_EQ(e.from, expected.moves[moved].from);
        EXPECT_EQ(e.to, expected.moves[moved].to);
        // The level is looked up on the board before the cast, since afterwards another rune may
        // lie on the cell it left.
        EXPECT_EQ(e.level, s.board.at(e.from).level);
        ++moved;
    }
    // The free runes are 3, 5, 1, 0 and 7. The bound b2 and b4 and the X-block do not move.
    EXPECT_EQ(moved, 5u);

    for (int seed = 0; seed < 30; ++seed) {
        GameState open = playingWith(kMoveMode, "1 2 1 2 / 2 1 . 1 / 1 2 1 2 / 2 . 2 1", 10);
        Random draws(static_cast<uint32_t>(seed));
        Step summoned = cast(open, 5, CastTarget::none(), 100, draws);
        // SkillCast comes first, so the summoned rune is the second event. The assertion stops the
        // test before the checks below read a different kind.
        ASSERT_EQ(summoned.events[1].kind, EventKind::RuneSummoned);
        const GameEvent& e = summoned.events[1];
        EXPECT_TRUE(open.board.at(e.to).empty());
        EXPECT_GE(e.level, 1);
        EXPECT_LE(e.level, 3);
        // The whole cell is compared, so a summoned rune that was bound or dark would fail here.
        EXPECT_EQ(summoned.state.board.at(e.to), Cell::rune(e.level));
        // Two cells were empty and one is left, which shows that no further rune was spawned as
        // after a move.
        EXPECT_EQ(summoned.state.board.emptyCount(), 1);
        EXPECT_EQ(summoned.state.moves, open.moves);  // no move counted, no spawn
    }
}

// The pickers: the swap and the deletion without their cells wait for them; the clocks stand
// meanwhile and are given back as they were; a refused choice or the way out closes them
// unpaid, and another skill waits until they have closed.
TEST(Casts, ThePickersHoldTheClocksUntilTheirChoice) {
    Random random(7);
    GameState s = playingWith(kTimeMode, "1 . . . / . . . . / . X . . / . . . 2", 60);
    // Without a cell the deletion opens its picker instead of acting. Nothing is paid yet: the 40
    // are taken when a cell is chosen.
    Step open = cast(s, 4, CastTarget::none(), 1000, random);
    EXPECT_EQ(told(open.events), "PickerOpened:4");
    EXPECT_EQ(open.state.casts.waiting, 4);
    EXPECT_TRUE(open.state.paused);
    EXPECT_EQ(open.state.mp, 60);
    // Read from the state after opening, when the clocks have already run up to 1000. Comparing
    // with s.timeLeftMs instead would be off by that second.
    const int leftAtOpen = open.state.timeLeftMs;

    // The refusal leaves the picker open, and the next step goes on from this state to show that
    // the interruption did it no harm.
    Step other = cast(open.state, 8, CastTarget::none(), 2000, random);
    EXPECT_EQ(told(other.events), "CastRefused:Busy");
    EXPECT_EQ(other.state.casts.waiting, 4);
    // The same skill asked for again without a cell is also busy; it is the cell that makes the
    // call a choice.
    EXPECT_EQ(told(cast(open.state, 4, CastTarget::none(), 2000, random).events),
              "CastRefused:Busy");

    Step chosen = cast(other.state, 4, CastTarget::at({1, 1}), 9000, random);
    EXPECT_EQ(told(chosen.events), "SkillCast:40 CellCleared@11 ManaChanged:20 PickerClosed:4");
    EXPECT_EQ(chosen.state.timeLeftMs, leftAtOpen);  // eight seconds in the picker cost nothing
    EXPECT_FALSE(chosen.state.paused);
    EXPECT_EQ(chosen.state.casts, CastState{});

    // Each branch starts again from open.state, which the earlier casts have not changed. (2,2) is
    // empty, so the choice is refused, and the full 60 mana remain.
    Step refused = cast(open.state, 4, CastTarget::at({2, 2}), 2000, random);
    EXPECT_EQ(told(refused.events), "CastRefused:EmptyCell PickerClosed:4");
    EXPECT_EQ(refused.state.mp, 60);
    EXPECT_FALSE(refused.state.paused);

    Step out = cancelCast(open.state, 2000);
    EXPECT_EQ(told(out.events), "PickerClosed:4");
    EXPECT_EQ(out.state.mp, 60);
    EXPECT_EQ(out.state.board, open.state.board);
    // With no picker waiting, cancelling tells nothing, so calling it a second time does no harm.
    EXPECT_EQ(told(cancelCast(out.state, 2000).events), "");  // nothing open

    // Opened while the clocks stood (the mission banner): they stand on after it.
    GameState standing = s;
    // The picker has to remember that the clocks already stood. If closing it simply set them
    // running, it would start a game that something else is holding.
    standing.paused = true;
    Step behind = cancelCast(cast(standing, 4, CastTarget::none(), 1000, random).state, 2000);
    EXPECT_TRUE(behind.state.paused);
}

TEST(Casts, TheSwapTakesItsSourceThenItsTarget) {
    Random random(7);
    // The source (0,0) holds 3. Of its neighbours (0,1) holds a free 5 and (1,0) a bound 4, which
    // gives one valid target and one to be refused.
    GameState s = playingWith(kMoveMode, ". . . . / . . . . / 5 . . . / 3 b4 . .", 20);
    Step open = cast(s, 2, CastTarget::none(), 100, random);
    EXPECT_EQ(told(open.events), "PickerOpened:2");
    // The first choice is stored in casts.source and costs nothing; the 20 are paid with the swap
    // itself.
    Step source = cast(open.state, 2, CastTarget::at({0, 0}), 200, random);
    EXPECT_EQ(told(source.events), "SwapSourceChosen@00");
    EXPECT_EQ(source.state.casts.source, CellPos({0, 0}));
    EXPECT_EQ(source.state.mp, 20);

    // The second choice repeats the source next to the target, and the cast checks it against the
    // stored one.
    Step swapped = cast(source.state, 2, CastTarget::swap({0, 0}, {0, 1}), 300, random);
    EXPECT_EQ(told(swapped.events), "SkillCast:20 RunesSwapped@00>01 ManaChanged:0 PickerClosed:2");
    EXPECT_EQ(boardText(swapped.state.board), ". . . ./. . . ./3 . . ./5 b4 . ./");
    EXPECT_FALSE(swapped.state.paused);

    // The bound neighbour is refused and the picker closes unpaid.
    Step bound = cast(source.state, 2, CastTarget::swap({0, 0}, {1, 0}), 300, random);
    EXPECT_EQ(told(bound.events), "CastRefused:NotATarget PickerClosed:2");
    EXPECT_EQ(bound.state.mp, 20);
    EXPECT_EQ(bound.state.board, s.board);
    // A target for another source than the one chosen.
    GameState two = source.state;
    // The added 4 at (1,1) is free and next to the free 5, so this swap would be fine on its own.
    // What refuses it is that the picker has (0,0) as its source.
    parseBoard(". . . . / . . . . / 5 4 . . / 3 b4 . .", two.board);
    EXPECT_EQ(told(cast(two, 2, CastTarget::swap({1, 1}, {0, 1}), 300, random).events),
              "CastRefused:NotATarget PickerClosed:2");
    // A source without a free neighbour closes the picker at the first step.
    EXPECT_EQ(told(cast(open.state, 2, CastTarget::at({1, 0}), 200, random).events),
              "CastRefused:NotASource PickerClosed:2");
}

// The help video watched (rules/Tutorial.h), its deletion needs no mana and takes none, and is
// used up by the deletion or by turning the picker down.
TEST(Casts, TheHelpVideosDeletionIsFree) {
    Random random(7);
    // 7 mana is far below the 40 of a paid deletion, so a deletion that goes through here can only
    // be the free one.
    GameState s = playingWith(kMoveMode, "1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 O O", 7);
    GameState watched = watchHelpVideo(s, 100).state;
    ASSERT_EQ(watched.tutorial.adv, kHelpDeletionPending);
    Step open = cast(watched, 4, CastTarget::none(), 100, random);
    EXPECT_EQ(told(open.events), "PickerOpened:4");
    Step deleted = cast(open.state, 4, CastTarget::at({2, 0}), 200, random);
    // HelpUsed comes before PickerClosed when the deletion is carried out and after it when the
    // picker is turned down. The two expected texts depend on that order.
    EXPECT_EQ(told(deleted.events), "SkillCast:0 CellCleared@20 HelpUsed:0 PickerClosed:4");
    EXPECT_EQ(deleted.state.mp, 7);
    EXPECT_EQ(deleted.state.tutorial.adv, kHelpUsed);

    // Turned down, it is gone: the next deletion costs its mana again.
    Step declined = cancelCast(open.state, 200);
    EXPECT_EQ(told(declined.events), "PickerClosed:4 HelpUsed:0");
    EXPECT_EQ(declined.state.tutorial.adv, kHelpUsed);
    EXPECT_EQ(told(cast(declined.state, 4, CastTarget::at({2, 0}), 300, random).events),
              "CastRefused:ShortOfMana");

    // Another skill meanwhile pays as ever and leaves the deletion waiting.
    GameState rich = watched;
    rich.mp = 60;
    Step other = cast(rich, 7, CastTarget::none(), 100, random);
    EXPECT_EQ(told(other.events), "SkillCast:40 LimitAdded:50 ManaChanged:20");
    EXPECT_EQ(other.state.tutorial.adv, kHelpDeletionPending);
}

TEST(Casts, AFullBoardStopsShuffleSwapAndSummonOnly) {
    Random random(7);
    for (int n = 1; n <= kSkillCount; ++n) {
        // 60 mana covers the dearest skill, the cure at 50, so a lack of mana cannot hide the
        // refusal looked for. Both boards are the same but for the cell (3,0).
        GameState full = playingWith(kMoveMode, "1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 2 1", 60);
        GameState open = playingWith(kMoveMode, "1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 2 .", 60);
        const std::string refusedFull = told(cast(full, n, CastTarget::none(), 100, random).events);
        const std::string refusedOpen = told(cast(open, n, CastTarget::none(), 100, random).events);
        // Comparing two truth values checks both directions at once: skills 1, 2 and 5 must be
        // refused for the full board, and the others must not be. The swap is refused even before
        // its picker opens.
        EXPECT_EQ(refusedFull == "CastRefused:BoardFull", n == 1 || n == 2 || n == 5) << n;
        // Other refusals are fine here: a move game with nothing placed has nothing to clear or
        // cure, and no time to add to.
        EXPECT_NE(refusedOpen, "CastRefused:BoardFull") << n;
    }
}

// A cast at a time after the game's time has run out finds the game over.
TEST(Casts, TheClocksRunUpToTheCast) {
    Random random(7);
    GameState s = playingWith(kTimeMode, "1 . . . / . . . . / . . . . / . . . .", 40);
    // The cast at 600 leaves 900 of the 1500 milliseconds, and the game is expected to be over at
    // that point already, not just at zero.
    s.timeLeftMs = 1500;
    Step late = cast(s, 8, CastTarget::none(), 600, random);
    // The clocks are brought up to date before the skill is looked at, so the end of the game is
    // told first and the cast is refused after it. The 30 seconds of skill 8 cannot save a game
    // whose time has run out.
    EXPECT_EQ(told(late.events), "GameOver:1 CastRefused:GameOver");
    EXPECT_EQ(late.state.mp, 40);
}

TEST(Casts, ATapChecksTheSkillBeforeTheItems) {
    struct Case {
        const char* name;
        Selection selection;
        void (*setUp)(GameState&);
        int skill;
        CastRefusal result;
    };
    const auto none = [](GameState&) {};
    // The tap looks at counters and switches where the cast looks at the cells. Black switched on
    // is enough here without a dark cell, while in the first table a cure with bind on and nothing
    // bound is refused.
    const Case cases[] = {
        {"the shuffle has no check of its own", kPractice, none, 1, CastRefusal::None},
        {"nothing placed to clear", kPractice, none, 3, CastRefusal::NothingToClear},
        {"a cloud alone is enough", kPractice, [](GameState& s) { s.obstacles.smokecount = 1; }, 3,
         CastRefusal::None},
        {"an obstruction rune placed", kPractice,
         [](GameState& s) { s.obstacles.banghaecount = 1; }, 3, CastRefusal::None},
        {"no bind or black in this game", kMoveMode, none, 6, CastRefusal::NothingToCure},
        {"black in this game", kMoveMode, [](GameState& s) { switchOn(s, ObstacleKind::Black); }, 6,
         CastRefusal::None},
        {"more moves in a free game", kPractice, none, 7, CastRefusal::NoLimit},
        {"more time in a free game", kPractice, none, 8, CastRefusal::NoLimit},
        {"more time in a move game", kMoveMode, none, 8, CastRefusal::NoLimit},
        {"more moves in a move game passes the tap", kMoveMode, none, 7, CastRefusal::None},
        {"no skill 0", kPractice, none, 0, CastRefusal::UnknownSkill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mana is 0 on purpose: rows that expect None show that the tap check does not look at
        // the price.
        GameState s = playingWith(c.selection, ". . . . / . . . . / . . . . / 1 . . .", 0);
        c.setUp(s);
        EXPECT_EQ(tapCheck(s, c.skill), c.result);
    }
}

TEST(Casts, ASkillIsReadyAtItsCostAndWithALimitToAddTo) {
    const struct {
        Selection selection;
        int skill, mp;
        Readiness readiness;
    } cases[] = {
        {kPractice, 1, 10, Readiness::Ready},
        {kPractice, 1, 9, Readiness::ShortOfMana},
        {kPractice, 6, 49, Readiness::ShortOfMana},
        {kPractice, 6, 50, Readiness::Ready},
        {kPractice, 7, 60, Readiness::NoLimit},
        {kMoveMode, 7, 40, Readiness::Ready},
        {kTimeMode, 8, 39, Readiness::ShortOfMana},
        {kPractice, 8, 0, Readiness::NoLimit},
        // The other game's limit is no limit to add to.
        {kTimeMode, 7, 60, Readiness::NoLimit},
        {kMoveMode, 8, 60, Readiness::NoLimit},
    };
    for (const auto& c : cases) {
        GameState s = playingWith(c.selection, ". . . . / . . . . / . . . . / 1 . . .", c.mp);
        EXPECT_EQ(readiness(s, c.skill), c.readiness) << "skill " << c.skill << " mp " << c.mp;
    }
}

}  // namespace
}  // namespace vantor::rules
