#include "rules/GameState.h"

#include <algorithm>

#include "engine/Random.h"
#include "rules/ManaRules.h"
#include "rules/MissionCodes.h"
#include "rules/ModeRules.h"
#include "rules/Obstacles.h"
#include "rules/ScoreRules.h"
#include "rules/Tutorial.h"

namespace vantor::rules {
namespace {

constexpr int kTimeAttackMs = 600 * 1000;
// A time-limited game ends in the moment less than a whole second is left.
constexpr int kLastSecondMs = 1000;

void emit(std::vector<GameEvent>& events, EventKind kind, int value = 0, int level = 0) {
    events.push_back({kind, {}, {}, level, value});
}

// The end of a game, however it came: a game whose best rune reached the goal is a clear and
// pays its bonus; any other is a failure with its cause.
void finish(GameState& s, EndCause cause, std::vector<GameEvent>& events) {
    if (s.over) return;
    s.over = true;
    s.paused = true;
    if (s.clearrune >= s.levelclearrune) {
        s.outcome = Outcome::Cleared;
        s.cause = EndCause::None;
        int bonus = 0;
        for (CellPos p : s.board.freeRunes())
            bonus += runeBonus(s.board.at(p).level);
        if (s.gamemode == kMoveGame) bonus += kPointsPerLimitLeft * s.moveCounter;
        if (s.gamemode == kTimeGame) bonus += kPointsPerLimitLeft * ((s.timeLeftMs + 500) / 1000);
        s.bonus = bonus;
        s.score += bonus;
        emit(events, EventKind::ClearBonus, bonus);
    } else {
        s.outcome = Outcome::Failed;
        if (cause == EndCause::Stuck &&
            s.board.count(CellKind::Obstruction) + s.board.count(CellKind::Xblock) > 0) {
            cause = EndCause::Obstacles;
        }
        s.cause = cause;
    }
    emit(events, EventKind::GameOver, static_cast<int>(s.cause),
         s.outcome == Outcome::Cleared ? 1 : 0);
}

// The merge into `level`: its points, the level-4 reward, the best rune, the goal.
void scoreMerge(GameState& s, int level, std::vector<GameEvent>& events) {
    s.score += mergePoints(level);
    if (level == kLevel4Level) {
        if (s.gamemode == kMoveGame && s.moveCounter >= 0) {
            s.moveCounter += kLevel4Moves;
            emit(events, EventKind::LimitAdded, kLevel4Moves);
        } else if (s.gamemode == kTimeGame) {
            s.timeLeftMs += kLevel4Milliseconds;
            emit(events, EventKind::LimitAdded, kLevel4Milliseconds);
        }
    }
    if (level >= 1 && s.clearrune == level - 1) {
        s.clearrune = level;
        emit(events, EventKind::BestRune, 0, level);
    }
    checkGoal(s, events);
}

// A merging move counts into the running combo, or starts one.
void countCombo(GameState& s, std::vector<GameEvent>& events) {
    s.comboCount += 1;
    s.comboCountedAtMs = s.nowMs;
    s.bestCombo = std::max(s.bestCombo, s.comboCount);
    emit(events, EventKind::ComboCounted, s.comboCount);
}

// The clocks from the state's time to `atMs`, each event at its own time: the combo window
// closes 1.3 s after its last count, a time-limited game ends with less than a second left,
// time attack ends at ten minutes. Nothing runs once the game is over.
void advance(GameState& s, int atMs, std::vector<GameEvent>& events) {
    while (!s.over && s.nowMs < atMs) {
        int until = atMs;
        const int comboEnds =
            s.comboCount > 0 ? s.comboCountedAtMs + kComboWindowMilliseconds + 1 : atMs + 1;
        until = std::min(until, comboEnds);
        until = std::min(until, bindsDueMs(s.obstacles, atMs));
        if (!s.paused && s.gamemode == kTimeGame)
            until = std::min(until, s.nowMs + std::max(0, s.timeLeftMs - kLastSecondMs + 1));
        const bool timeAttack = s.selection.mission == MissionCode::kTimeAttack;
        if (!s.paused && timeAttack)
            until = std::min(until, s.nowMs + std::max(0, kTimeAttackMs - s.playedMs));
        const int span = until - s.nowMs;
        s.nowMs = until;
        if (!s.paused) {
            s.playedMs += span;
            if (s.gamemode == kTimeGame) s.timeLeftMs -= span;
        }
        if (s.comboCount > 0 && s.nowMs >= comboEnds) {
            const int bonus = s.comboCount >= kComboShown ? comboBonus(s.comboCount) : 0;
            emit(events, EventKind::ComboEnded, s.comboCount, bonus);
            s.score += bonus;
            s.comboCount = 0;
        }
        if (auto end = bindWhenStill(s, events)) finish(s, *end, events);
        if (!s.paused && s.gamemode == kTimeGame && s.timeLeftMs < kLastSecondMs)
            finish(s, EndCause::OutOfTime, events);
        if (!s.paused && timeAttack && s.playedMs >= kTimeAttackMs)
            finish(s, EndCause::OutOfTime, events);
    }
    s.nowMs = std::max(s.nowMs, atMs);
}

bool refused(const GameState& s) {
    return s.over || (s.gamemode == kMoveGame && s.moveCounter <= 0) ||
           (s.paused && !playsMovesWhilePaused(s.selection));
}

}  // namespace

bool isRankedSelection(const Selection& selection) {
    return selection.mission == MissionCode::kTimeAttack ||
           (selection.mission == MissionCode::kVantor && selection.level == 0);
}

bool playsMovesWhilePaused(const Selection& selection) {
    return !isRankedSelection(selection);
}

void endGame(GameState& state, EndCause cause, std::vector<GameEvent>& events) {
    finish(state, cause, events);
}

void checkGoal(GameState& s, std::vector<GameEvent>& events) {
    if (s.over || s.clearrune < s.levelclearrune) return;
    emit(events, EventKind::GoalReached, s.clearrune);
    finish(s, EndCause::None, events);
}

GameState newGame(const Selection& selection) {
    GameState s;
    s.selection = selection;
    s.gamemode = modeRuleFor(selection.mission, selection.level).gamemode;
    s.levelclearrune = goalRuneFor(selection.scoreselect);
    if (s.gamemode == kMoveGame) s.moveCounter = movesFor(selection.scoreselect);
    if (s.gamemode == kTimeGame) s.timeLeftMs = 1000 * secondsFor(selection.scoreselect);
    s.tutorial.guided = selection.tutorial;
    return s;
}

Step placeStartRune(const GameState& state, Random& random) {
    Step step{state, {}};
    if (step.state.board.emptyCount() == 0) return step;
    CellPos p = step.state.board.randomEmptyCell(random);
    step.state.board.set(p, Cell::rune(0));
    step.events.push_back({EventKind::Spawn, {}, p, 0, 0});
    return step;
}

Step start(const Selection& selection, Random& random) {
    Step step{newGame(selection), {}};
    for (int i = 0; i < 2; ++i) {
        Step placed = placeStartRune(step.state, random);
        step.state = placed.state;
        step.events.insert(step.events.end(), placed.events.begin(), placed.events.end());
    }
    return step;
}

Step tick(const GameState& state, int atMs) {
    Step step{state, {}};
    advance(step.state, atMs, step.events);
    return step;
}

Step setPaused(const GameState& state, bool paused, int atMs) {
    Step step = tick(state, atMs);
    // A game that has ended keeps its clocks stopped, whoever asks.
    if (!step.state.over) step.state.paused = paused;
    return step;
}

Step playMove(const GameState& state, Direction direction, int atMs, Random& random) {
    Step step = tick(state, atMs);
    GameState& s = step.state;
    std::vector<GameEvent>& events = step.events;
    if (refused(s)) return step;

    MoveResult result = s.board.move(direction);
    if (!result.moved() && !result.boundRunesMet && !s.roomMade) {
        emit(events, EventKind::CantMove);
        return step;
    }
    s.roomMade = false;
    bool merged = false;
    for (const BoardStep& b : result) {
        const bool merge = b.kind == BoardStep::Kind::Merge;
        events.push_back({merge ? EventKind::Merge : EventKind::Slide, b.from, b.to, b.level,
                          merge ? mergePoints(b.level) : 0});
        merged = merged || merge;
    }
    s.board = result.board;
    if (result.moved()) s.moves += 1;
    // The merges count (points, best rune, limits, the goal) before the move decides how the
    // game ends: a clear made in this move wins over the bound runes it pushed together.
    for (const BoardStep& b : result) {
        if (b.kind == BoardStep::Kind::Merge) scoreMerge(s, b.level, events);
    }
    if (result.boundRunesMet) finish(s, EndCause::BoundRunesMet, events);
    if (!s.over) afterMove(s, random, events);
    s.board.clearMergedMarks();
    if (merged) countCombo(s, events);
    return step;
}

Step judgeGoal(const GameState& state) {
    Step step{state, {}};
    checkGoal(step.state, step.events);
    return step;
}

Step scoreMergeInto(const GameState& state, int level) {
    Step step{state, {}};
    scoreMerge(step.state, level, step.events);
    return step;
}

Step endGame(const GameState& state, EndCause cause) {
    Step step{state, {}};
    finish(step.state, cause, step.events);
    return step;
}

void afterMove(GameState& s, Random& random, std::vector<GameEvent>& events) {
    // The spawn: a move that changed the board always leaves a cell empty.
    CellPos p = s.board.randomEmptyCell(random);
    s.board.set(p, Cell::rune(0));
    events.push_back({EventKind::Spawn, {}, p, 0, 0});

    switchObstaclesOn(s.obstacles, freeModeObstaclesOn(s.selection.mission, s.clearrune), events);

    s.mp = manaAfterSpawn(s.mp);
    emit(events, EventKind::ManaChanged, s.mp);

    if (s.gamemode == kMoveGame) {
        s.moveCounter -= 1;
        emit(events, EventKind::MovesChanged, s.moveCounter);
    }

    obstacleStep(s, random, events);

    checkGoal(s, events);

    tutorialStep(s, random, events);

    switchObstaclesOn(s.obstacles,
                      campaignObstaclesOn(s.selection.mission, s.selection.level, s.clearrune),
                      events);

    // The stuck check; the help video's offer reads the full board. Moves used up tell the
    // failure before a stuck board does.
    const int empty = s.board.emptyCount();
    const int pairs = empty == 0 ? s.board.mergeablePairs() + s.board.obstaclePairs() : 0;
    if (empty == 0) emit(events, EventKind::BoardFull, pairs);
    if (s.gamemode == kMoveGame && s.moveCounter <= 0) finish(s, EndCause::OutOfMoves, events);
    if (empty == 0 && pairs == 0) finish(s, EndCause::Stuck, events);

    offerHelp(s, events);
}

}  // namespace vantor::rules
