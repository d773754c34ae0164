// The rules of a game on the state alone: the steps after a move in their order, the clocks on
// the inputs' times, the end and its cause, and a game as a pure function of its inputs.

#include "rules/GameState.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "rules/BoardText.h"
#include "rules/MissionCodes.h"
#include "rules/Obstacles.h"
#include "tests/rules/GameFixtures.h"

namespace vantor::rules {
namespace {

// The obstacle events that name a kind, with it: "Countdown[banghae]:-1".
bool namesAKind(EventKind kind) {
    // For these four kinds told() reads the event's level as an index into its table of five kind
    // names. A kind may be added here only if its level holds an obstacle kind too, since a rune
    // level such as 10 would read past the table.
    return kind == EventKind::ObstacleOn || kind == EventKind::ObstacleCountdown ||
           kind == EventKind::ObstacleFired || kind == EventKind::ObstaclePlaced;
}
// The bind's rune, with its cell: "Bound@0,1" (the placements' cells are drawn).
bool namesACell(EventKind kind) {
    // ObstaclePlaced is left out because its cell depends on the random draw. The bind takes the
    // first free rune in scan order, so its cell can be written into an expected text.
    return kind == EventKind::RuneBound;
}

// The events without the slides, each kind by name and its value: "Merge:4 Spawn:0 ...";
// `withObstacles` adds the obstacle kind and the cell where an event names them.
std::string told(const std::vector<GameEvent>& events, bool withObstacles = false) {
    std::ostringstream out;
    for (const GameEvent& e : events) {
        // Slides are dropped before the separator is written, so they leave no stray blanks. The
        // expected texts then stay the same however many runes a move shifts.
        if (e.kind == EventKind::Slide) continue;
        // The write position is still 0 before the first event, so the blank goes between events
        // and not in front of them.
        if (out.tellp() > 0) out << ' ';
        out << nameOf(e.kind);
        if (withObstacles && namesAKind(e.kind)) {
            // The order must match the numbers of the obstacle kinds: level 0 reads "black" and
            // level 4 reads "banghae".
            constexpr const char* kKinds[] = {"black", "cloud", "xblock", "bind", "banghae"};
            out << '[' << kKinds[e.level] << ']';
        }
        // Rows count up from the bottom of the board text. "Bound@0,1" is the first column, one
        // row above the last row written.
        if (withObstacles && namesACell(e.kind)) out << '@' << e.to.x << ',' << e.to.y;
        out << ':' << e.value;
    }
    return out.str();
}

// The modes the tests play, kept as constants so that a case differs from its neighbour by board
// and setup alone. kVantor and kTimeAttack are the two that refuse moves while the clocks stand.
const Selection kPractice{MissionCode::kPractice, 0, 1};
const Selection kMoveMode{MissionCode::kMoveMode, 0, 1};
const Selection kTimeMode{MissionCode::kTimeMode, 0, 1};
const Selection kVantor{MissionCode::kVantor, 0, 1};
const Selection kTimeAttack{MissionCode::kTimeAttack, 0, 3};
const Selection kMission6Level5{6, 5, 1};
// Shares the mission code of kPractice; the second value and the final flag set it apart. That is
// why the same full board offers the help video in practice and not here.
const Selection kTutorial{MissionCode::kPractice, 100, 1, true};

// Plays one move per case and compares the told events as a single text, so a missing event, an
// extra one and a changed order all fail. The GameOver value gives the end: -1 is a clear, 0 no
// moves left, 2 a stuck board, 3 bound runes met.
TEST(GameState, TheStepsAfterAMoveComeInTheirOrder) {
    struct Case {
        const char* name;
        Selection selection;
        const char* board;
        Direction direction;
        // A plain function pointer is enough because the lambdas capture nothing. A setup that
        // captured a local variable would not convert to it.
        void (*setUp)(GameState&);
        const char* events;  // without the slides
    };
    const Case cases[] = {
        {"a free game: spawn, mana, the combo", kPractice, ". . . . / . . . . / . . . . / 0 0 . .",
         Direction::Right, [](GameState&) {},
         "Merge:4 BestRune:0 Spawn:0 ManaChanged:1 ComboCounted:1"},
        {"a move game counts the move after the mana", kMoveMode,
         ". . . . / . . . . / . . . . / 1 . . .", Direction::Right, [](GameState&) {},
         "Spawn:0 ManaChanged:1 MovesChanged:299"},
        {"a merge into level 4 adds six moves before the spawn takes one", kMoveMode,
         ". . . . / . . . . / . . . . / 3 3 . .", Direction::Right,
         [](GameState& s) { s.clearrune = 3; },
         "Merge:32 LimitAdded:6 BestRune:0 Spawn:0 ManaChanged:1 MovesChanged:305 ComboCounted:1"},
        {"the last move of a move game ends it", kMoveMode, ". . . . / . . . . / . . . . / 1 . . .",
         Direction::Right, [](GameState& s) { s.moveCounter = 1; },
         "Spawn:0 ManaChanged:1 MovesChanged:0 GameOver:0"},
        {"the goal rune ends the move: no spawn, the clear bonus", kMoveMode,
         ". . . . / . . . . / . . . . / 7 7 . .", Direction::Right,
         [](GameState& s) {
             // The best level is set to 7 so that merging two 7s into an 8 is the next step up,
             // which tells BestRune. Parsing a board does not set this field; where it is left
             // alone, two 3s merge without a BestRune.
             s.clearrune = 7;
             // The goal is judged before the move is counted, so all 17 moves are still there for
             // the bonus: 17 x 10 + 512 = 682. No MovesChanged is told.
             s.moveCounter = 17;
         },
         "Merge:512 BestRune:0 GoalReached:8 ClearBonus:682 GameOver:-1 ComboCounted:1"},
        {"the free mode switches black on after the spawn, before the mana: it fires at once",
         kVantor, ". . . . / . . . . / . . . . / 4 4 . .", Direction::Right,
         [](GameState& s) { s.clearrune = 4; },
         "Merge:64 BestRune:0 Spawn:0 ObstacleOn:0 ManaChanged:1 Countdown:-1 Fired:0 Darkened:0 "
         "Darkened:0 BoardDarkened:2 ComboCounted:1"},
        {"a campaign level switches its first kind on after the move counter", kMission6Level5,
         ". . . . / . . . . / . . . . / 0 0 . .", Direction::Right, [](GameState&) {},
         "Merge:4 BestRune:0 Spawn:0 ManaChanged:1 MovesChanged:299 ObstacleOn:0 ComboCounted:1"},
        {"the obstacles count down after the move counter, before the goal and the campaign "
         "switch",
         kMission6Level5, ". . . . / . . . . / . . . . / 0 0 . .", Direction::Right,
         [](GameState& s) {
             s.obstacles.banghaegame = 1;
             // The move takes the countdown from 5 to 4, so the obstruction rune is counted but
             // does not fire. A countdown left at 0 would step to -1 and fire on this move.
             s.obstacles.banghaeM = 5;
         },
         "Merge:4 BestRune:0 Spawn:0 ManaChanged:1 MovesChanged:299 Countdown:4 ObstacleOn:0 "
         "ComboCounted:1"},
        {"a move that fills the board with no pair left is stuck", kPractice,
         "1 2 3 4 / 5 6 7 8 / 9 10 1 2 / 3 4 5 .", Direction::Right, [](GameState&) {},
         "Spawn:0 ManaChanged:1 BoardFull:0 GameOver:2"},
        {"a swipe that moves nothing changes nothing", kPractice,
         "1 2 3 4 / 5 6 7 8 / 9 10 1 2 / 3 3 5 .", Direction::Up, [](GameState&) {}, "CantMove:0"},
        {"two bound runes pushed together end the game at once", kPractice,
         ". . . . / . . . . / . . . . / b1 b1 . .", Direction::Left, [](GameState&) {},
         "GameOver:3"},
        {"full mana stays full", kPractice, ". . . . / . . . . / . . . . / 1 . . .",
         Direction::Right, [](GameState& s) { s.mp = 60; }, "Spawn:0 ManaChanged:60"},
        {"the tutorial's first page comes after the goal check", kTutorial,
         ". . . . / . . . . / . . . . / 3 3 . .", Direction::Right,
         [](GameState& s) { s.clearrune = 3; },
         "Merge:32 BestRune:0 Spawn:0 ManaChanged:1 TutorialPage:0 TutorialHighlight:4 "
         "ComboCounted:1"},
        {"the tutorial's closing row clears a stuck board before the stuck check ends it",
         kTutorial, "1 2 3 4 / 5 6 7 8 / 9 10 1 2 / 3 4 5 .", Direction::Right,
         [](GameState& s) {
             // The tutorial is put close to its closing row by hand, so a single move reaches it.
             // The clear tells GameOver:-1 first; the stuck check that follows still tells
             // BoardFull:0 but adds no second GameOver.
             s.tutorial.tuto = 11;
             s.tutorial.tmove = 100;
         },
         "Spawn:0 ManaChanged:1 TutorialCleared:12000 GoalReached:10 ClearBonus:6264 "
         "GameOver:-1 BoardFull:0"},
        {"a full board that can still merge offers the help video last", kPractice,
         "1 2 3 4 / 5 6 7 8 / 9 10 1 5 / 2 4 5 .", Direction::Right, [](GameState&) {},
         "Spawn:0 ManaChanged:1 BoardFull:1 HelpOffered:1"},
        {"the tutorial offers no help video", kTutorial, "1 2 3 4 / 5 6 7 8 / 9 10 1 5 / 2 4 5 .",
         Direction::Right, [](GameState&) {}, "Spawn:0 ManaChanged:1 BoardFull:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState s = playing(c.selection, c.board);
        // The setup runs after playing(), which builds the whole state anew, and before the move
        // that is judged.
        c.setUp(s);
        // A fresh generator for each case keeps the draws independent, so adding or moving a case
        // does not change the spawns of the others.
        Random random(7);
        Step step = playMove(s, c.direction, 100, random);
        EXPECT_EQ(told(step.events), c.events);
    }
}

// Checks the fields of the state that a finished game leaves behind, where the test above checks
// the events. The three parts are a clear, a stuck board, and a move tried after the end.
TEST(GameState, AGameEndsWithItsOutcomeAndCause) {
    // The goal of a move game with 17 moves left: 512 for the merge, 170 for the moves and 512
    // for the level-8 rune left on the board (its bonus is its merge points).
    GameState s = playing(kMoveMode, ". . . . / . . . . / . . . . / 7 7 . .");
    s.clearrune = 7;
    s.moveCounter = 17;
    Random random(7);
    GameState cleared = playMove(s, Direction::Right, 100, random).state;
    EXPECT_EQ(cleared.outcome, Outcome::Cleared);
    EXPECT_EQ(cleared.cause, EndCause::None);
    EXPECT_EQ(cleared.bonus, 170 + 512);
    // The bonus is already added to the score: 512 from the merge and 682 of bonus give 1194.
    // Adding the bonus field to the score again would count it twice.
    EXPECT_EQ(cleared.score, 512 + 170 + 512);
    EXPECT_TRUE(cleared.over);

    // A stuck board with an obstruction rune on it tells the obstacles as the cause.
    s = playing(kPractice, "1 2 3 4 / 5 6 7 8 / 9 10 1 O / 3 4 5 .");
    // The swipe pushes the bottom row to the right and the spawn fills the gap it leaves. The
    // obstruction rune turns what would be the cause Stuck into Obstacles.
    GameState stuck = playMove(s, Direction::Right, 100, random).state;
    EXPECT_EQ(stuck.outcome, Outcome::Failed);
    EXPECT_EQ(stuck.cause, EndCause::Obstacles);

    // Once over, a move is refused and the clocks stand.
    Step after = playMove(stuck, Direction::Left, 5000, random);
    // The swipe would have shifted nothing new into play anyway unless the game were open, so the
    // empty event list matters too: not even a CantMove is told once the game is over.
    EXPECT_TRUE(after.events.empty());
    EXPECT_EQ(after.state.board, stuck.board);
}

// Runs the same merging swipe in different modes with the clocks standing, and once with a ranked
// clock running, to show that the pause and not the mode alone causes the refusal.
TEST(GameState, AMoveWhileTheClocksStandPlaysOnlyInAGameThatDoesNotRank) {
    // Under the start banner the clocks stand: a ranked game's clock must time every move, so
    // the rules take none there (nothing changes, nothing is told); any other game plays it.
    struct Case {
        const char* name;
        Selection selection;
        bool paused;
        bool plays;
    };
    const Case cases[] = {
        {"time attack, clocks standing", kTimeAttack, true, false},
        {"the Vantor mode, clocks standing", kVantor, true, false},
        {"time attack, clocks running", kTimeAttack, false, true},
        {"practice, clocks standing", kPractice, true, true},
        {"the time mode, clocks standing", kTimeMode, true, true},
        {"the move mode, clocks standing", kMoveMode, true, true},
        {"a campaign level, clocks standing", kMission6Level5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState s = playing(c.selection, ". . . . / . . . . / . . . . / 1 1 . .");
        // playing() returns a game whose clocks run, so the pause has to be put back afterwards.
        s.paused = c.paused;
        // Ties the two rule functions together: a selection plays moves while paused exactly when
        // it is not ranked.
        EXPECT_EQ(playsMovesWhilePaused(c.selection), !isRankedSelection(c.selection));
        Random random(5);
        const Step step = playMove(s, Direction::Right, 700, random);
        if (c.plays) {
            const std::string events = told(step.events);
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the text begins with "Merge:". The rest is not compared, because the events
            // that follow differ from mode to mode.
            EXPECT_EQ(events.rfind("Merge:", 0), 0u) << events;
            EXPECT_NE(events.find("Spawn:0"), std::string::npos) << events;
            EXPECT_EQ(step.state.moves, 1);
        } else {
            EXPECT_TRUE(step.events.empty());
            // A refused move must leave the same state as a plain tick to the same time, so
            // nothing of the swipe itself gets into the state.
            EXPECT_EQ(step.state, tick(s, 700).state);
        }
    }
}

// Switches all kinds on with the same countdown. With 3 the next move tells 2 for each of them;
// with 0 it tells -1 and they all fire together.
void allOn(GameState& s, int countdown) {
    for (ObstacleKind kind : kObstacleKinds) {
        s.obstacles.switchOf(kind) = 1;
        s.obstacles.countdownOf(kind) = countdown;
    }
}

// Follows the obstacles through one move: the countdowns step first, black and the clouds act
// next, and the placements come last. The events carry the kind here, and a check on the final
// state covers what the events do not tell.
TEST(GameState, EachObstacleFiresAtItsPlaceAfterTheMove) {
    struct Case {
        const char* name;
        Selection selection;
        const char* board;
        Direction direction;
        void (*setUp)(GameState&);
        const char* events;  // without the slides, with the kinds
        void (*check)(const GameState&);
    };
    const Case cases[] = {
        {"an obstruction rune switched on fires on the next move: placed after the move counter",
         kMoveMode, ". . . . / . . . . / . . . . / 1 . . .", Direction::Right,
         [](GameState& s) { s.obstacles.banghaegame = 1; },
         "Spawn:0 ManaChanged:1 MovesChanged:299 Countdown[banghae]:-1 Fired[banghae]:0 "
         "Placed[banghae]:0",
         [](const GameState& s) {
             // Placing the rune restarts its countdown at 16. In the case without a free cell it
             // stays at -1 instead, so the restart belongs to the placement and not to the firing.
             EXPECT_EQ(s.obstacles.banghaeM, 16);
             EXPECT_EQ(s.obstacles.banghaecount, 1);
             EXPECT_EQ(s.board.count(CellKind::Obstruction), 1);
             // Of the 16 cells three are taken: by the rune that slid, the spawned rune and the
             // obstruction rune.
             EXPECT_EQ(s.board.emptyCount(), 13);
         }},
        {"the countdowns step in their order: obstruction rune, X-block, cloud, bind, black",
         kPractice, ". . . . / . . . . / . . . . / 1 . . .", Direction::Right,
         [](GameState& s) { allOn(s, 3); },
         "Spawn:0 ManaChanged:1 Countdown[banghae]:2 Countdown[xblock]:2 Countdown[cloud]:2 "
         "Countdown[bind]:2 Countdown[black]:2",
         [](const GameState& s) { EXPECT_EQ(s.obstacles.blackM, 2); }},
        {"all five on one move: the countdowns, black and the clouds at once, then the "
         "placements; the bind waits for the three-cell slide",
         kPractice, ". . . . / . . . . / . . . . / 1 . . .", Direction::Right,
         [](GameState& s) { allOn(s, 0); },
         "Spawn:0 ManaChanged:1 Countdown[banghae]:-1 Fired[banghae]:0 Countdown[xblock]:-1 "
         "Fired[xblock]:0 Countdown[cloud]:-1 Fired[cloud]:0 Countdown[bind]:-1 Fired[bind]:0 "
         "Countdown[black]:-1 Fired[black]:0 CloudsMoved:0 Darkened:0 Darkened:0 BoardDarkened:2 "
         "Placed[banghae]:0 Placed[xblock]:0 BindWaits:1",
         [](const GameState& s) {
             const ObstacleState& o = s.obstacles;
             // The rune crosses three cells at three frames a cell. With 180 ms for those nine
             // frames, a move at 100 leaves the board still at 280.
             EXPECT_EQ(o.boardStillAtMs, 100 + 3 * 3 * kFrameMs);
             EXPECT_EQ(o.bindM, -1);  // restarts when the bind is made
             // Black, the clouds and the X-block have acted within the move, so their countdowns
             // are back at their full values while the bind's is still run out.
             EXPECT_EQ(o.blackM, 20);
             EXPECT_EQ(o.cloudM, 25);
             EXPECT_EQ(o.xblockM, 10);
             EXPECT_EQ(o.xblockChk, 1);
             EXPECT_EQ(o.smokecount, 1);
             // The clouds take no cell: two runes and the two placements.
             EXPECT_EQ(s.board.emptyCount(), 12);
         }},
        {"black darkens the free runes, not the bound one", kPractice,
         ". . . . / . . . . / . . . . / b1 2 . .", Direction::Right,
         [](GameState& s) { s.obstacles.blackgame = 1; },
         "Spawn:0 ManaChanged:1 Countdown[black]:-1 Fired[black]:0 Darkened:0 Darkened:0 "
         "BoardDarkened:2",
         [](const GameState& s) {
             // The bound rune stays in the first column while the 2 slides to the last. With the
             // spawned rune that makes two free runes, which matches BoardDarkened:2.
             EXPECT_FALSE(s.board.at(0, 0).dark);
             EXPECT_TRUE(s.board.at(3, 0).dark);
         }},
        {"the X-block's countdown waits while one stands", kPractice,
         ". . . . / . . . . / . . . X / 1 . . .", Direction::Right,
         [](GameState& s) {
             s.obstacles.xblockgame = 1;
             // The board text puts the X-block in its cell but does not touch the obstacle state,
             // so the mark that one stands is set by hand to agree with it.
             s.obstacles.xblockChk = 1;
             s.obstacles.xblockM = 10;
         },
         "Spawn:0 ManaChanged:1", [](const GameState& s) { EXPECT_EQ(s.obstacles.xblockM, 10); }},
        {"no free cell: nothing is placed and the countdowns stay run out", kPractice,
         "1 2 3 4 / 1 6 7 8 / 9 10 11 2 / 3 3 5 6", Direction::Left,
         [](GameState& s) {
             // The merge frees one cell and the spawn takes it again, so neither placement finds
             // room. The two 1s one above the other in the first column are still a pair, which
             // keeps the game going.
             s.obstacles.banghaegame = 1;
             s.obstacles.xblockgame = 1;
         },
         "Merge:32 Spawn:0 ManaChanged:1 Countdown[banghae]:-1 Fired[banghae]:0 "
         "Countdown[xblock]:-1 Fired[xblock]:0 BoardFull:1 HelpOffered:1 ComboCounted:1",
         [](const GameState& s) {
             EXPECT_EQ(s.obstacles.banghaeM, -1);
             EXPECT_EQ(s.obstacles.xblockM, -1);
             EXPECT_EQ(s.obstacles.banghaecount, 0);
             EXPECT_EQ(s.obstacles.xblockChk, 0);
             EXPECT_FALSE(s.over);
         }},
        {"an obstruction rune in the last empty cell with no pair left ends the game", kPractice,
         "1 2 3 4 / 5 6 7 8 / 9 10 1 2 / 3 3 . 6", Direction::Left,
         [](GameState& s) { s.obstacles.banghaegame = 1; },
         "Merge:32 Spawn:0 ManaChanged:1 Countdown[banghae]:-1 Fired[banghae]:0 "
         "Placed[banghae]:0 BoardFull:0 GameOver:4 ComboCounted:1",
         [](const GameState& s) {
             // The merge leaves two empty cells: the spawn takes one and the obstruction rune the
             // other. The board is judged after the placement, so the rune just placed counts
             // towards the cause.
             EXPECT_EQ(s.outcome, Outcome::Failed);
             EXPECT_EQ(s.cause, EndCause::Obstacles);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState s = playing(c.selection, c.board);
        c.setUp(s);
        Random random(7);
        Step step = playMove(s, c.direction, 100, random);
        EXPECT_EQ(told(step.events, true), c.events);
        c.check(step.state);
    }
}

// What a run of inputs told of the binds: waiting, binding, and the end they can make.
struct BindRun {
    // The state is carried from input to input, so a bind left waiting by one move can be carried
    // out by a later tick or move.
    GameState s;
    Random random{3};
    std::vector<GameEvent> events;
    // Takes over the new state and keeps just the three kinds of event these cases compare.
    // Spawns, mana and countdowns are dropped, which keeps the expected texts short.
    void keep(const Step& step) {
        s = step.state;
        for (const GameEvent& e : step.events) {
            if (e.kind == EventKind::BindWaits || e.kind == EventKind::RuneBound ||
                e.kind == EventKind::GameOver)
                events.push_back(e);
        }
    }
    // Times are points on the game's clock, not durations: tickTo(279) followed by tickTo(280)
    // advances one millisecond.
    void tickTo(int atMs) { keep(tick(s, atMs)); }
    void move(Direction d, int atMs) { keep(playMove(s, d, atMs, random)); }
    // Counts bound runes on the board itself, so a case can show that nothing is bound yet between
    // two inputs.
    int bound() const {
        return s.board.countWhere([](const Cell& c) { return c.isRune() && c.bound; });
    }
};

// Checks the moment a waiting bind is carried out, to the millisecond. BindWaits tells how many
// binds are waiting, and the value of Bound matches the free runes just before it: 3, then 2 when
// a second bind follows at once.
TEST(GameState, ABindWaitsForTheBoardToBeStill) {
    struct Case {
        const char* name;
        const char* board;
        void (*inputs)(BindRun&);
        const char* told;
    };
    // The rune at the bottom right slides three cells left: the board is still 180 ms later
    // (3 x 3 frames), and the first free rune in scan order is the one that arrived in (0, 0).
    const char* const kSlideOfThree = "2 . . . / . . . . / . . . . / . . . 1";
    const Case cases[] = {
        {"a move's bind binds once its longest slide is over", kSlideOfThree,
         [](BindRun& r) {
             r.move(Direction::Left, 100);
             // One millisecond before the board is still, at 100 + 180 = 280, the bind must not
             // have happened.
             r.tickTo(279);
             EXPECT_EQ(r.bound(), 0);
             r.tickTo(280);
             // Carrying out the bind restarts its countdown at 25; while the bind waited, it
             // stayed run out.
             EXPECT_EQ(r.s.obstacles.bindM, 25);
         },
         "BindWaits:1 Bound@0,0:3"},
        {"a move made while the runes still slide plays first; both binds wait for its runes",
         kSlideOfThree,
         [](BindRun& r) {
             r.move(Direction::Left, 100);
             // The board as the second move finds it; its 3 slides two cells down.
             parseBoard("3 . . . / . . . . / . . . . / 1 . . .", r.s.board);
             r.move(Direction::Down, 200);
             // The second move replaces the still time of the first: its longest slide is two
             // cells, 120 ms, so the time moves from 280 to 320. The first bind waits along with
             // the second.
             EXPECT_EQ(r.s.obstacles.boardStillAtMs, 200 + 3 * 2 * kFrameMs);
             r.tickTo(319);
             EXPECT_EQ(r.bound(), 0);
             r.tickTo(320);
         },
         "BindWaits:1 BindWaits:2 Bound@0,0:3 Bound@0,1:2"},
        {"a move at the very time the board is still comes after the bind, whose countdown "
         "restarted",
         kSlideOfThree,
         [](BindRun& r) {
             r.move(Direction::Left, 100);
             r.move(Direction::Right, 280);
             // The bind at 280 restarts the countdown at 25 and the move then counts it down to
             // 24. The other order would have left 25 here.
             EXPECT_EQ(r.s.obstacles.bindM, 24);
             EXPECT_EQ(r.s.obstacles.bindsWaiting, 0);
         },
         "BindWaits:1 Bound@0,0:3"},
        {"the only free rune bound: the game ends at once",
         ". . . . / . . . . / O X . . / b1 b2 3 .",
         [](BindRun& r) {
             r.s.obstacles.bindsWaiting = 1;
             // A waiting bind is set up by hand, due at 100. No move is made, which shows that a
             // tick alone can carry out the bind and end the game.
             r.s.obstacles.boardStillAtMs = 100;
             r.tickTo(100);
             EXPECT_EQ(r.s.cause, EndCause::BoundRunesMet);
         },
         "Bound@2,0:1 GameOver:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BindRun run;
        run.s = playing(kPractice, c.board);
        // The countdown is left at its starting value, so the first move of a case takes it to -1
        // and the bind fires straight away.
        run.s.obstacles.bindgame = 1;
        c.inputs(run);
        EXPECT_EQ(told(run.events, true), c.told);
    }
}

// What the scene still changes outside a move comes back through these: a goal set by hand, an
// end judged outside the rules, a merge made by a skill, the start runes, a removal's room.
TEST(GameState, ChangesMadeOutsideAMoveAreJudgedByTheSameRules) {
    struct Case {
        const char* name;
        Selection selection;
        const char* board;
        Step (*step)(const GameState&);
        const char* events;
        Outcome outcome;
    };
    const Case cases[] = {
        {"a goal rune set by hand is a clear with its bonus", kMoveMode,
         ". . . . / . . . . / . . . . / 8 . . .",
         [](const GameState& s) {
             GameState set = s;
             // The move game still has its 300 moves, so the bonus is 300 x 10 + 512 = 3512.
             set.clearrune = 8;
             return judgeGoal(set);
         },
         "GoalReached:8 ClearBonus:3512 GameOver:-1", Outcome::Cleared},
        {"short of the goal nothing happens", kMoveMode, ". . . . / . . . . / . . . . / 7 . . .",
         [](const GameState& s) { return judgeGoal(s); }, "", Outcome::Playing},
        {"an end judged outside the rules keeps its cause", kPractice,
         "1 2 3 4 / 5 6 7 8 / 9 10 1 2 / 3 4 5 6",
         [](const GameState& s) { return endGame(s, EndCause::Stuck); }, "GameOver:2",
         Outcome::Failed},
        {"an end with the goal reached is a clear all the same", kPractice,
         ". . . . / . . . . / . . . . / 8 . . .",
         [](const GameState& s) {
             GameState set = s;
             set.clearrune = 8;
             // The goal is looked at before the cause that was passed in, so Stuck is dropped and
             // GameOver:-1 is told. Practice has no moves to pay for, which leaves 512 as the
             // bonus.
             return endGame(set, EndCause::Stuck);
         },
         "ClearBonus:512 GameOver:-1", Outcome::Cleared},
        {"a merge made outside a move counts its points and the level-4 reward", kMoveMode,
         ". . . . / . . . . / . . . . / . . . .",
         [](const GameState& s) {
             GameState set = s;
             set.clearrune = 3;
             // The board is empty: the function works from the level it is given, not from runes
             // it finds. No Merge is told, just what follows from one.
             return scoreMergeInto(set, 4);
         },
         "LimitAdded:6 BestRune:0", Outcome::Playing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Step step = c.step(playing(c.selection, c.board));
        EXPECT_EQ(told(step.events), c.events);
        EXPECT_EQ(step.state.outcome, c.outcome);
    }

    // The start is the new game and its two start runes, drawn as the scene draws them.
    Random once(5), twice(5);
    // Two generators with the same seed: one goes through start(), the other through the separate
    // calls. The states can match only if both ways place the same runes in the same cells.
    Step started = start(kMoveMode, once);
    GameState placed = newGame(kMoveMode);
    EXPECT_EQ(placed.board.emptyCount(), 16);
    placed = placeStartRune(placed, twice).state;
    placed = placeStartRune(placed, twice).state;
    EXPECT_EQ(started.state, placed);

    // A swipe that moves nothing after a removal made room still spawns; the room is used up.
    GameState room = playing(kPractice, "1 . . . / . . . . / . . . . / . . . .");
    // Stands in for a removal. Without this flag a swipe that moves nothing tells CantMove and
    // spawns nothing.
    room.roomMade = true;
    Random random(7);
    Step spawned = playMove(room, Direction::Left, 100, random);
    EXPECT_EQ(told(spawned.events), "Spawn:0 ManaChanged:1");
    EXPECT_FALSE(spawned.state.roomMade);
    EXPECT_EQ(spawned.state.moves, 0);  // no rune moved
}

// What the clocks told over a run of inputs: the combos that ended and the end of the game.
struct ClockRun {
    // Keeps one state through all inputs of a case, so the combo and the time left build up from
    // one call to the next.
    GameState s;
    Random random{3};
    std::vector<GameEvent> events;
    // Keeps the ends of combos and of the game; merges show in the score that each case compares
    // as well.
    void keep(const Step& step) {
        s = step.state;
        for (const GameEvent& e : step.events) {
            if (e.kind == EventKind::ComboEnded || e.kind == EventKind::GameOver)
                events.push_back(e);
        }
    }
    void tickTo(int atMs) { keep(tick(s, atMs)); }
    void pause(bool paused, int atMs) { keep(setPaused(s, paused, atMs)); }
    // Two level-0 runes merged on the bottom row at `atMs`.
    void merge(int atMs) {
        // Lays the same two runes again before each merge, which removes what the last move and
        // its spawn left. The clocks, combo and score lie outside the board and carry on, so each
        // merge adds exactly 4 points.
        parseBoard(". . . . / . . . . / . . . . / 0 0 . .", s.board);
        keep(playMove(s, Direction::Right, atMs, random));
    }
};

// Steps the clocks to both sides of each limit, one millisecond apart where the limit is sharp.
// The score is checked too, because a combo pays when it ends.
TEST(GameState, TheClocksAreJudgedOnTheInputsTimes) {
    struct Case {
        const char* name;
        Selection selection;
        void (*inputs)(ClockRun&);
        const char* told;
        int score;
    };
    const Case cases[] = {
        {"a time game ends when less than a second is left", kTimeMode,
         [](ClockRun& r) {
             // A time game has 180 s. At 179000 exactly 1000 ms are left, which still plays; at
             // 179001 there are 999 and the game ends.
             r.tickTo(179000);
             EXPECT_FALSE(r.s.over);
             r.tickTo(179001);
         },
         "GameOver:1", 0},
        {"a paused clock does not run", kTimeMode,
         [](ClockRun& r) {
             r.pause(true, 1000);
             r.tickTo(500000);
             // One second was used before the pause, and the 499 s spent paused cost nothing.
             // After the pause another 178 s leave exactly one second, so no GameOver is told.
             EXPECT_EQ(r.s.timeLeftMs, 179000);
             r.pause(false, 500000);
             r.tickTo(500000 + 178000);
         },
         "", 0},
        {"a merge into level 4 adds three seconds", kTimeMode,
         [](ClockRun& r) {
             parseBoard(". . . . / . . . . / . . . . / 3 3 . .", r.s.board);
             r.keep(playMove(r.s, Direction::Right, 1000, r.random));
             // The reward raises the total to 183 s, so at 182000 a full second is left. The combo
             // of one merge has closed by then, which is why its end is told before the GameOver.
             r.tickTo(182000);
             EXPECT_FALSE(r.s.over);
             r.tickTo(182001);
         },
         "ComboEnded:1 GameOver:1", 32},
        {"a merging move 1.3 s after the last count extends the combo, 1.301 s starts a new one",
         kPractice,
         [](ClockRun& r) {
             r.merge(0);
             r.merge(1300);
             // This merge comes 1301 ms after the last, so the combo of 2 is closed first and a
             // new one starts at 1. The new combo is still open when the case ends, so no second
             // ComboEnded is told.
             r.merge(2601);
             EXPECT_EQ(r.s.comboCount, 1);
             EXPECT_EQ(r.s.bestCombo, 2);
         },
         "ComboEnded:2", 3 * 4},
        {"a combo of 31 pays 310 when its window closes", kPractice,
         [](ClockRun& r) {
             for (int i = 0; i < 31; ++i)
                 r.merge(1000 * i);
             // The last merge is at 30000 and the window closes 1301 ms later. The combo pays ten
             // points a count, 31 x 10 = 310, on top of the 31 x 4 from the merges.
             r.tickTo(30000 + 1301);
         },
         "ComboEnded:31", 31 * 4 + 310},
        {"a combo of 30 pays nothing", kPractice,
         [](ClockRun& r) {
             for (int i = 0; i < 30; ++i)
                 r.merge(1000 * i);
             // One count fewer than in the case above and no payment: the score is just 30 x 4 =
             // 120. Paying starts above 30.
             r.tickTo(29000 + 1301);
         },
         "ComboEnded:30", 30 * 4},
        {"time attack ends at ten minutes of play", kTimeAttack,
         [](ClockRun& r) {
             r.tickTo(599999);
             EXPECT_FALSE(r.s.over);
             // The limit is met at exactly 600000 ms, unlike the time game, which ends with just
             // under a second left.
             r.tickTo(600000);
         },
         "GameOver:1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockRun run;
        run.s = playing(c.selection, ". . . . / . . . . / . . . . / . . . .");
        c.inputs(run);
        EXPECT_EQ(told(run.events), c.told);
        EXPECT_EQ(run.s.score, c.score);
    }
}

// One recorded input: a swipe at a time.
struct Input {
    Direction direction;
    int atMs;
};

// Makes the same swipes for the same seed. The gaps start at 80 ms and go past the 1.3 s combo
// window, so some moves come while runes are still sliding and others let a combo run out.
std::vector<Input> randomInputs(unsigned seed, int count) {
    Random pick(seed);
    std::vector<Input> inputs;
    // Starts at the time play() sets the clocks running, so no swipe comes before them.
    int at = 2000;
    for (int i = 0; i < count; ++i) {
        at += pick.range(80, 2400);
        inputs.push_back({static_cast<Direction>(pick.range(0, 4)), at});
    }
    return inputs;
}

struct Played {
    GameState state;
    std::vector<GameEvent> events;
};

// Plays a whole game from a seed and a list of swipes, and gathers the events of the start and of
// all moves. It depends on nothing but its arguments, which is what lets two runs be compared.
Played play(const Selection& selection, unsigned seed, const std::vector<Input>& inputs) {
    Random random(seed);
    Step step = start(selection, random);
    Played played{step.state, step.events};
    // The clocks stand after the start, and the ranked selections would refuse all their moves
    // without this step.
    played.state = setPaused(played.state, false, 2000).state;
    for (const Input& input : inputs) {
        step = playMove(played.state, input.direction, input.atMs, random);
        played.state = step.state;
        played.events.insert(played.events.end(), step.events.begin(), step.events.end());
    }
    return played;
}

// Plays 1000 games twice with equal arguments and compares the final state and the full list of
// events. A difference would mean that a rule draws on something outside the state, the generator
// and the input times.
TEST(GameState, AGameIsAFunctionOfItsSelectionSeedAndTimedInputs) {
    const Selection selections[] = {kPractice,       kMoveMode,   kTimeMode, kVantor,
                                    kMission6Level5, kTimeAttack, kTutorial};
    int ended = 0;
    for (unsigned game = 0; game < 1000; ++game) {
        // Goes round the seven selections in turn, so each of them gets at least 142 of the 1000
        // games.
        const Selection& selection = selections[game % std::size(selections)];
        std::vector<Input> inputs = randomInputs(game, 150);
        // The offset keeps the seeds of the games, 1000 to 1999, apart from those of the swipes, 0
        // to 999, so the runes and the swipes are not drawn from the same sequence.
        Played first = play(selection, 1000 + game, inputs);
        Played second = play(selection, 1000 + game, inputs);
        // ASSERT stops at the first game that differs and prints its number, which is enough to
        // play it again.
        ASSERT_EQ(first.state, second.state) << "game " << game;
        ASSERT_EQ(first.events, second.events) << "game " << game;
        ended += first.state.over ? 1 : 0;
    }
    // The inputs are long enough that games end in more than one way.
    EXPECT_GT(ended, 0);
}

}  // namespace
}  // namespace vantor::rules
