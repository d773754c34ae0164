/*
 * Moves the tutorial on by one step per move and applies what fires to the game. stepTutorial
 * works on TutorialState alone: it counts the move, looks up a row by step and count, and writes
 * the outcome as events. tutorialStep then walks that list on the whole GameState, handing a
 * demonstration to the obstacle's own rule and carrying out the closing rune, score and goal. The
 * help video is a separate one-way path in `adv`, from unused through pending to used. The input
 * functions run the clock with tick first and change only the state inside the Step they return.
 */
#include "rules/Tutorial.h"

#include "engine/Random.h"
#include "rules/Obstacles.h"

namespace vantor::rules {
namespace {

// A row fires only when both its move count and its step match. The inner braces fill TutorialRow
// in field order: {30, 3, {4, 3, -1, Xblock, true}} means that on move 30 in step 3 the step
// becomes 4, page 3 opens, no highlight shows and the X-block is demonstrated with its icons
// hidden.
struct TimedRow {
    int tmove;
    int tuto;
    TutorialRow row;
};

constexpr std::optional<ObstacleKind> kNoDemo;

// Rows 2 to 11 of the table: every ten moves after the first page, one page.
const TimedRow kTimedRows[] = {
    {10, 1, {2, 1, 1, kNoDemo, false}},
    {20, 2, {3, 2, 0, kNoDemo, false}},
    {30, 3, {4, 3, -1, ObstacleKind::Xblock, true}},
    {40, 4, {5, 4, 3, kNoDemo, false}},
    {50, 5, {6, 5, -1, ObstacleKind::Black, true}},
    {60, 6, {7, 6, -1, ObstacleKind::Bind, true}},
    {70, 7, {8, 7, 5, kNoDemo, false}},
    {80, 8, {9, 8, -1, ObstacleKind::Cloud, true}},
    {90, 9, {10, 9, -1, ObstacleKind::Banghae, true}},
    {100, 10, {11, 10, 2, kNoDemo, false}},
};

// Takes the value before the level, while GameEvent is filled with the level before the value.
void emit(std::vector<GameEvent>& events, EventKind kind, int value = 0, int level = 0) {
    events.push_back({kind, {}, {}, level, value});
}

// A row's demonstration on the game: the obstacle's own rule, as its countdown would fire it.
// The X-block and the obstruction rune are told by the demonstration itself (the cell they
// took), since the tutorial shows them at once; black, the clouds and the bind tell their own.
void demonstrate(GameState& s, GameEvent demo, Random& random, std::vector<GameEvent>& events) {
    ObstacleState& o = s.obstacles;
    std::vector<GameEvent> placement;
    std::optional<CellPos> placed;
    // The event carries the obstacle as the index stepTutorial got from indexOf; kObstacleKinds
    // turns it back into the kind.
    switch (kObstacleKinds[demo.value]) {
        case ObstacleKind::Xblock:
            placed = placeXblock(s.board, o, random, placement);
            break;
        case ObstacleKind::Banghae:
            placed = placeObstruction(s.board, o, random, placement);
            break;
        case ObstacleKind::Black:
            // The demonstration is told first, so that it precedes the events of the rule it sets
            // off.
            events.push_back(demo);
            fireBlack(s.board, o, events);
            return;
        case ObstacleKind::Cloud:
            events.push_back(demo);
            fireClouds(o, random, events);
            return;
        case ObstacleKind::Bind:
            events.push_back(demo);
            // Only adds to the waiting binds; the event gives the time the board is still as its
            // level and the new count as its value.
            o.bindsWaiting += 1;
            events.push_back({EventKind::BindWaits, {}, {}, o.boardStillAtMs, o.bindsWaiting});
            return;
    }
    // Without a placed cell the demonstration is still told, with its target cell and level left
    // as they came.
    if (placed) {
        demo.to = *placed;
        demo.level = 1;
    }
    events.push_back(demo);
}

}  // namespace

// Step 0 ignores `tmove` and waits for a clear rune of exactly 4. After that, step and count must
// agree: step 3 with count 30 gives a row, step 3 with count 31 gives none.
std::optional<TutorialRow> tutorialRowFor(int tuto, int tmove, int clearrune) {
    if (tuto == 0) {
        if (clearrune != kTutorialFirstPageRune) return std::nullopt;
        return TutorialRow{.newTuto = 1, .page = 0, .magicHighlight = 4, .resetTmove = true};
    }
    for (const TimedRow& timed : kTimedRows) {
        if (timed.tmove == tmove && timed.tuto == tuto) return timed.row;
    }
    // Move 100 leads to step 11, so the closing row fires on the very next move.
    if (tuto == 11 && tmove == kTutorialClearMoves)
        return TutorialRow{.newTuto = 11, .forcedClear = true};
    return std::nullopt;
}

std::optional<CellPos> forcedClearCell(const BoardModel& board, Random& random) {
    if (board.emptyCount() > 0) return board.randomEmptyCell(random);
    std::optional<CellPos> lowest;
    for (const CellPos& p :
         board.cellsWhere([](const Cell& c) { return c.isRune() && !c.bound; })) {
        // The strict comparison keeps the first cell found among runes of equal level.
        if (!lowest || board.at(p).level < board.at(*lowest).level) lowest = p;
    }
    if (lowest) return lowest;
    for (const CellPos& p :
         board.cellsWhere([](const Cell& c) { return c.kind != CellKind::Xblock; }))
        return p;
    return std::nullopt;
}

void stepTutorial(TutorialState& t, const BoardModel& board, int clearrune, Random& random,
                  std::vector<GameEvent>& events) {
    if (!t.guided) return;
    // Counted before the look-up: the first page sets the count to 0, the next move makes it 1,
    // and the row for 10 fires on the tenth move after that page.
    t.tmove += 1;
    const std::optional<TutorialRow> row = tutorialRowFor(t.tuto, t.tmove, clearrune);
    if (!row) return;
    t.tuto = row->newTuto;
    if (row->resetTmove) t.tmove = 0;
    // The obstruction rune needs an empty cell; the other demonstrations find their own.
    if (row->demo && (row->demo != ObstacleKind::Banghae || board.emptyCount() > 0))
        emit(events, EventKind::TutorialDemo, indexOf(*row->demo));
    if (row->page >= 0) {
        t.page = row->page;
        emit(events, EventKind::TutorialPage, row->page);
    }
    if (row->magicHighlight >= 0) {
        t.highlights |= 1u << row->magicHighlight;
        emit(events, EventKind::TutorialHighlight, row->magicHighlight);
    }
    if (row->hideIcons) emit(events, EventKind::TutorialIconsHidden);
    if (row->forcedClear) {
        // Ends the guide at once, so later calls return at the first test and the closing row
        // cannot fire twice.
        t.guided = false;
        const std::optional<CellPos> cell = forcedClearCell(board, random);
        // A cell of {-1, -1} says that no place was found; tutorialStep tests x before it sets the
        // rune. The level carries the rune and the value the score.
        events.push_back({EventKind::TutorialCleared,
                          {},
                          cell.value_or(CellPos{-1, -1}),
                          kTutorialClearRune,
                          kTutorialClearScore});
    }
}

bool closeTutorialPage(TutorialState& t, std::vector<GameEvent>& events) {
    if (t.page < 0) return false;
    // Told before the page is reset, as the event needs its number; the level is 1 once any
    // highlight has been shown.
    emit(events, EventKind::TutorialPageClosed, t.page, t.highlights != 0 ? 1 : 0);
    t.page = -1;
    return true;
}

bool helpOffered(const TutorialState& t, const BoardModel& board, bool ended) {
    if (t.guided || ended || t.adv != kHelpUnused || board.emptyCount() > 0) return false;
    return board.mergeablePairs() + board.obstaclePairs() > 0;
}

bool takeHelp(TutorialState& t, bool ended, std::vector<GameEvent>& events) {
    if (ended || t.adv != kHelpUnused) return false;
    t.adv = kHelpDeletionPending;
    emit(events, EventKind::HelpTaken);
    return true;
}

bool spendHelpDeletion(TutorialState& t, std::vector<GameEvent>& events) {
    if (t.adv != kHelpDeletionPending) return false;
    t.adv = kHelpUsed;
    emit(events, EventKind::HelpUsed);
    return true;
}

void tutorialStep(GameState& s, Random& random, std::vector<GameEvent>& events) {
    // Collected apart from `events`, because a demonstration must be played on the state at its
    // place in the order, not just passed on.
    std::vector<GameEvent> row;
    stepTutorial(s.tutorial, s.board, s.clearrune, random, row);
    for (const GameEvent& e : row) {
        if (e.kind == EventKind::TutorialDemo) {
            demonstrate(s, e, random, events);
            continue;
        }
        events.push_back(e);
        if (e.kind != EventKind::TutorialCleared) continue;
        if (e.to.x >= 0) s.board.set(e.to, Cell::rune(e.level));
        // The score is replaced, not added to. Goal and clear rune are both set to the closing
        // level before checkGoal runs, so that it finds the goal reached.
        s.score = e.value;
        s.levelclearrune = e.level;
        s.clearrune = e.level;
        checkGoal(s, events);
    }
}

void offerHelp(const GameState& s, std::vector<GameEvent>& events) {
    if (helpOffered(s.tutorial, s.board, s.over))
        emit(events, EventKind::HelpOffered, s.board.mergeablePairs() + s.board.obstaclePairs());
}

Step closePage(const GameState& state, int atMs) {
    Step step = tick(state, atMs);
    closeTutorialPage(step.state.tutorial, step.events);
    return step;
}

Step watchHelpVideo(const GameState& state, int atMs) {
    Step step = tick(state, atMs);
    // Reads `over` after the tick, so a game that ended while the clock ran up to `atMs` refuses
    // the video.
    takeHelp(step.state.tutorial, step.state.over, step.events);
    return step;
}

Step declineHelpDeletion(const GameState& state, int atMs) {
    Step step = tick(state, atMs);
    spendHelpDeletion(step.state.tutorial, step.events);
    return step;
}

}  // namespace vantor::rules
