#include "rules/Casts.h"

#include "engine/Random.h"
#include "rules/BoardSpells.h"
#include "rules/ManaRules.h"
#include "rules/ModeRules.h"
#include "rules/Obstacles.h"
#include "rules/Tutorial.h"

namespace vantor::rules {
namespace {

constexpr int kMoreMoves = 50;
constexpr int kMoreMilliseconds = 30 * 1000;
// After a clear or a cure the cleared kinds come back later than usual: twice their countdown
// for the obstruction rune and the cloud, 50 and 40 moves for bind and black.
constexpr int kClearedObstructionCountdown = 32;
constexpr int kClearedCloudCountdown = 50;
constexpr int kCuredBindCountdown = 50;
constexpr int kCuredBlackCountdown = 40;

void emit(std::vector<GameEvent>& events, EventKind kind, int skill, int value = 0,
          CellPos from = {}, CellPos to = {}) {
    events.push_back({kind, from, to, skill, value});
}

// How many cells a skill takes: the swap a source and a target, the deletion one cell.
int cellsTaken(Skill skill) {
    if (skill == Skill::Swap) return 2;
    if (skill == Skill::Delete) return 1;
    return 0;
}

bool onBoard(CellPos p) {
    return p.x >= 0 && p.x < BoardModel::kSize && p.y >= 0 && p.y < BoardModel::kSize;
}

bool clouded(const GameState& s) {
    return s.obstacles.smokecount == 1;
}

// The guided tutorial's casts cost neither mana nor items.
bool tutorialGame(const GameState& s) {
    return s.tutorial.guided;
}

// The help video's deletion waits: it takes neither mana nor an item.
bool helpDeletion(const GameState& s, Skill skill) {
    return skill == Skill::Delete && s.tutorial.adv == kHelpDeletionPending;
}

bool swapsAt(const GameState& s, CellPos from, CellPos to) {
    BoardModel board = s.board;
    return swapRunes(board, from, to);
}

// What the skill needs before it acts at all (the picker's choices are judged apart).
CastRefusal openingCheck(const GameState& s, Skill skill) {
    const BoardModel& board = s.board;
    switch (skill) {
        case Skill::Shuffle:
        case Skill::Swap:
        case Skill::Summon:
            if (board.emptyCount() == 0) return CastRefusal::BoardFull;
            break;
        case Skill::Clear:
            if (board.count(CellKind::Obstruction) == 0 && !clouded(s))
                return CastRefusal::NothingToClear;
            break;
        case Skill::Cure:
            if (!anythingToCure(board)) return CastRefusal::NothingToCure;
            break;
        case Skill::MoreMoves:
            if (s.gamemode != kMoveGame || s.moveCounter <= 0) return CastRefusal::NoLimit;
            break;
        case Skill::MoreTime:
            if (s.gamemode != kTimeGame) return CastRefusal::NoLimit;
            break;
        case Skill::Delete:
            break;
    }
    if (!tutorialGame(s) && !helpDeletion(s, skill) && s.mp < costOf(static_cast<int>(skill)))
        return CastRefusal::ShortOfMana;
    return CastRefusal::None;
}

// The cells of a choice: the deletion's cell must hold something; the swap's source a free rune
// beside another (the one already chosen, if any), its target a free neighbour.
CastRefusal choiceCheck(const GameState& s, Skill skill, const CastTarget& target) {
    const CellPos first = target.cells[0];
    if (skill == Skill::Delete)
        return deletable(s.board, first) ? CastRefusal::None : CastRefusal::EmptyCell;
    if (target.count == 2 && s.casts.source && !(*s.casts.source == first))
        return CastRefusal::NotATarget;
    if (!swapSource(s.board, first)) return CastRefusal::NotASource;
    if (target.count == 2 && !swapsAt(s, first, target.cells[1])) return CastRefusal::NotATarget;
    return CastRefusal::None;
}

CastRefusal check(const GameState& s, int n, const CastTarget& target) {
    if (!validSkill(n)) return CastRefusal::UnknownSkill;
    if (s.over) return CastRefusal::GameOver;
    const auto skill = static_cast<Skill>(n);
    const bool waiting = s.casts.waiting == n;
    if (s.casts.waiting != 0 && (!waiting || target.count == 0)) return CastRefusal::Busy;
    if (target.count < 0 || target.count > cellsTaken(skill)) return CastRefusal::BadTarget;
    for (int i = 0; i < target.count; ++i) {
        if (!onBoard(target.cells[static_cast<std::size_t>(i)])) return CastRefusal::BadTarget;
    }
    // A waiting picker passed the skill's own checks when it opened.
    if (!waiting) {
        const CastRefusal opening = openingCheck(s, skill);
        if (opening != CastRefusal::None) return opening;
    }
    return target.count > 0 ? choiceCheck(s, skill, target) : CastRefusal::None;
}

void openPicker(GameState& s, int skill, std::vector<GameEvent>& events) {
    s.casts.waiting = skill;
    s.casts.clocksStood = s.paused;
    s.paused = true;
    emit(events, EventKind::PickerOpened, skill);
}

void closePicker(GameState& s, std::vector<GameEvent>& events) {
    if (s.casts.waiting == 0) return;
    const int skill = s.casts.waiting;
    if (!s.over) s.paused = s.casts.clocksStood;
    s.casts = CastState{};
    emit(events, EventKind::PickerClosed, skill);
}

// The skill acts: it is told first, with the mana it takes, which goes once its effect is told.
void beginCast(const GameState& s, Skill skill, std::vector<GameEvent>& events) {
    const int n = static_cast<int>(skill);
    const bool unpaid = tutorialGame(s) || helpDeletion(s, skill);
    emit(events, EventKind::SkillCast, n, unpaid ? 0 : costOf(n));
}

void pay(GameState& s, Skill skill, std::vector<GameEvent>& events) {
    // The video's deletion is a gift: it is used up, and the mana and its displays stay.
    if (helpDeletion(s, skill)) {
        spendHelpDeletion(s.tutorial, events);
        return;
    }
    s.mp = manaAfterCast(s.mp, static_cast<int>(skill), tutorialGame(s));
    emit(events, EventKind::ManaChanged, static_cast<int>(skill), s.mp);
}

void shuffle(GameState& s, Random& random, std::vector<GameEvent>& events) {
    const ShuffleResult result = shuffleFreeRunes(s.board, random);
    for (const RuneMove& m : result.moves)
        events.push_back({EventKind::RuneShuffled, m.from, m.to, s.board.at(m.from).level, 0});
    s.board = result.board;
}

void clear(GameState& s, std::vector<GameEvent>& events) {
    for (CellPos p : obstructionCells(s.board)) {
        s.board.clear(p.x, p.y);
        emit(events, EventKind::CellCleared, 3, 0, {}, p);
    }
    s.obstacles.banghaecount = 0;
    if (clouded(s)) clearClouds(s.obstacles, events);
    if (s.obstacles.on(ObstacleKind::Banghae)) s.obstacles.banghaeM = kClearedObstructionCountdown;
    if (s.obstacles.on(ObstacleKind::Cloud)) s.obstacles.cloudM = kClearedCloudCountdown;
}

void cure(GameState& s, std::vector<GameEvent>& events) {
    freeBoundRunes(s.board, events);
    liftDarkness(s.board, events);
    if (s.obstacles.on(ObstacleKind::Bind)) s.obstacles.bindM = kCuredBindCountdown;
    if (s.obstacles.on(ObstacleKind::Black)) s.obstacles.blackM = kCuredBlackCountdown;
}

// The summoned rune is no spawn: it earns no mana and counts no move, but a board it fills
// without a pair that could still merge ends the game.
void summon(GameState& s, Random& random, std::vector<GameEvent>& events) {
    const Summon drawn = drawSummon(s.board, random);
    s.board.set(drawn.cell, Cell::rune(drawn.level));
    events.push_back({EventKind::RuneSummoned, {}, drawn.cell, drawn.level, 0});
}

void stuckCheck(GameState& s, std::vector<GameEvent>& events) {
    if (s.board.emptyCount() > 0) return;
    const int pairs = s.board.mergeablePairs() + s.board.obstaclePairs();
    events.push_back({EventKind::BoardFull, {}, {}, 0, pairs});
    if (pairs == 0) endGame(s, EndCause::Stuck, events);
}

}  // namespace

CastRefusal tapCheck(const GameState& s, int n) {
    if (!validSkill(n)) return CastRefusal::UnknownSkill;
    switch (static_cast<Skill>(n)) {
        case Skill::Clear:
            if (s.obstacles.banghaecount <= 0 && !clouded(s)) return CastRefusal::NothingToClear;
            break;
        case Skill::Cure:
            if (!s.obstacles.on(ObstacleKind::Bind) && !s.obstacles.on(ObstacleKind::Black))
                return CastRefusal::NothingToCure;
            break;
        case Skill::MoreMoves:
            if (s.gamemode != kMoveGame) return CastRefusal::NoLimit;
            break;
        case Skill::MoreTime:
            if (s.gamemode != kTimeGame) return CastRefusal::NoLimit;
            break;
        default:
            break;
    }
    return CastRefusal::None;
}

Readiness readiness(const GameState& s, int n) {
    const auto skill = static_cast<Skill>(n);
    // A limit the game does not have cannot be added to: the control stays dimmed and says so.
    if ((skill == Skill::MoreMoves && s.gamemode != kMoveGame) ||
        (skill == Skill::MoreTime && s.gamemode != kTimeGame))
        return Readiness::NoLimit;
    return s.mp >= costOf(n) ? Readiness::Ready : Readiness::ShortOfMana;
}

Step cast(const GameState& state, int n, CastTarget target, int atMs, Random& random) {
    Step step = tick(state, atMs);
    GameState& s = step.state;
    std::vector<GameEvent>& events = step.events;
    const CastRefusal why = check(s, n, target);
    if (why != CastRefusal::None) {
        emit(events, EventKind::CastRefused, n, static_cast<int>(why));
        // A refused choice ends its picker; the player casts again.
        if (s.casts.waiting == n && target.count > 0) closePicker(s, events);
        return step;
    }
    const auto skill = static_cast<Skill>(n);
    // The swap and the deletion without their cells open the picker and wait.
    if (cellsTaken(skill) > 0 && target.count == 0) {
        openPicker(s, n, events);
        return step;
    }
    if (skill == Skill::Swap && target.count == 1) {
        if (s.casts.waiting != n) openPicker(s, n, events);
        s.casts.source = target.cells[0];
        emit(events, EventKind::SwapSourceChosen, n, 0, target.cells[0]);
        return step;
    }

    beginCast(s, skill, events);
    switch (skill) {
        case Skill::Shuffle:
            shuffle(s, random, events);
            break;
        case Skill::Swap: {
            const CellPos from = target.cells[0];
            const CellPos to = target.cells[1];
            swapRunes(s.board, from, to);
            emit(events, EventKind::RunesSwapped, n, 0, from, to);
            break;
        }
        case Skill::Clear:
            clear(s, events);
            break;
        case Skill::Delete:
            s.board.clear(target.cells[0].x, target.cells[0].y);
            emit(events, EventKind::CellCleared, n, 0, {}, target.cells[0]);
            // The last X-block gone, its countdown runs again.
            checkXblock(s.board, s.obstacles, events);
            break;
        case Skill::Summon:
            summon(s, random, events);
            break;
        case Skill::Cure:
            cure(s, events);
            break;
        case Skill::MoreMoves:
            s.moveCounter += kMoreMoves;
            emit(events, EventKind::LimitAdded, n, kMoreMoves);
            break;
        case Skill::MoreTime:
            s.timeLeftMs += kMoreMilliseconds;
            emit(events, EventKind::LimitAdded, n, kMoreMilliseconds);
            break;
    }
    pay(s, skill, events);
    closePicker(s, events);
    if (skill == Skill::Summon) stuckCheck(s, events);
    return step;
}

Step cancelCast(const GameState& state, int atMs) {
    Step step = tick(state, atMs);
    GameState& s = step.state;
    const bool deletion = s.casts.waiting == static_cast<int>(Skill::Delete);
    closePicker(s, step.events);
    // The help video's deletion turned down is used up too.
    if (deletion) spendHelpDeletion(s.tutorial, step.events);
    return step;
}

}  // namespace vantor::rules
