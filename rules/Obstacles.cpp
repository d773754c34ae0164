#include "rules/Obstacles.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/Random.h"

namespace vantor::rules {
namespace {

void tell(std::vector<GameEvent>& events, EventKind kind, ObstacleKind obstacle, int value = 0,
          CellPos to = {}) {
    events.push_back({kind, {}, to, indexOf(obstacle), value});
}

void tellCell(std::vector<GameEvent>& events, EventKind kind, CellPos to) {
    events.push_back({kind, {}, to, 0, 0});
}

void restart(ObstacleState& o, ObstacleKind kind) {
    o.countdownOf(kind) = ruleOf(kind).resetMoves;
}

std::optional<CellPos> place(BoardModel& board, ObstacleState& o, ObstacleKind kind, Cell cell,
                             Random& random, std::vector<GameEvent>& events) {
    if (board.emptyCount() == 0) return std::nullopt;
    const CellPos p = board.randomEmptyCell(random);
    board.set(p, cell);
    restart(o, kind);
    tell(events, EventKind::ObstaclePlaced, kind, 0, p);
    return p;
}

// How long the runes of the move whose slides and merges `events` holds take to arrive, in ms.
// A move steps a rune one cell at a time; the scene moves it a quarter cell for each step at
// once, then a quarter cell a frame, and sees the board still in the frame of its last quarter:
// 3k frames of 20 ms for a rune of k steps. A rune made by a merge starts where it is made.
int slideMs(const std::vector<GameEvent>& events) {
    std::array<std::array<int, BoardModel::kSize>, BoardModel::kSize> steps{};
    int most = 0;
    for (const GameEvent& e : events) {
        if (e.kind != EventKind::Slide && e.kind != EventKind::Merge) continue;
        int& from = steps[e.from.x][e.from.y];
        const int taken = from + 1;
        from = 0;
        steps[e.to.x][e.to.y] = e.kind == EventKind::Slide ? taken : 0;
        most = std::max(most, taken);
    }
    return kFrameMs * 3 * most;
}

}  // namespace

void switchObstaclesOn(ObstacleState& o, const std::vector<ObstacleKind>& kinds,
                       std::vector<GameEvent>& events) {
    for (ObstacleKind kind : kinds) {
        if (o.on(kind)) continue;
        o.switchOf(kind) = 1;
        tell(events, EventKind::ObstacleOn, kind);
    }
}

std::vector<ObstacleKind> countDown(ObstacleState& o, std::vector<GameEvent>& events) {
    std::vector<ObstacleKind> fired;
    for (ObstacleKind kind : kCountdownOrder) {
        if (!o.on(kind)) continue;
        if (kind == ObstacleKind::Xblock && o.xblockChk != 0) continue;
        int& count = o.countdownOf(kind);
        count -= 1;
        tell(events, EventKind::ObstacleCountdown, kind, count);
        if (count > 0) continue;
        tell(events, EventKind::ObstacleFired, kind);
        fired.push_back(kind);
    }
    return fired;
}

bool fireBlack(BoardModel& board, ObstacleState& o, std::vector<GameEvent>& events) {
    const std::vector<CellPos> runes = board.freeRunes();
    if (runes.empty()) return false;
    int darkened = 0;
    for (CellPos p : runes) {
        Cell cell = board.at(p);
        if (cell.dark) continue;
        cell.dark = true;
        board.set(p, cell);
        tellCell(events, EventKind::RuneDarkened, p);
        ++darkened;
    }
    restart(o, ObstacleKind::Black);
    tell(events, EventKind::BoardDarkened, ObstacleKind::Black, darkened);
    return true;
}

void fireClouds(ObstacleState& o, Random& random, std::vector<GameEvent>& events) {
    for (CellPos& cloud : o.clouds) {
        cloud.x = random.range(0, BoardModel::kSize);
        cloud.y = random.range(0, BoardModel::kSize);
    }
    o.smokecount = 1;
    restart(o, ObstacleKind::Cloud);
    events.push_back(
        {EventKind::CloudsMoved, o.clouds[0], o.clouds[1], indexOf(ObstacleKind::Cloud), 0});
}

std::optional<CellPos> placeXblock(BoardModel& board, ObstacleState& o, Random& random,
                                   std::vector<GameEvent>& events) {
    // Only one X-block stands at a time, even when two firings came close together.
    if (board.count(CellKind::Xblock) > 0) return std::nullopt;
    std::optional<CellPos> p =
        place(board, o, ObstacleKind::Xblock, Cell::xblock(), random, events);
    if (p) o.xblockChk = 1;
    return p;
}

std::optional<CellPos> placeObstruction(BoardModel& board, ObstacleState& o, Random& random,
                                        std::vector<GameEvent>& events) {
    std::optional<CellPos> p =
        place(board, o, ObstacleKind::Banghae, Cell::obstruction(), random, events);
    if (p) o.banghaecount += 1;
    return p;
}

bool bindFirstFree(BoardModel& board, ObstacleState& o, std::vector<GameEvent>& events) {
    const std::vector<CellPos> free = board.freeRunes();
    if (!free.empty()) {
        const CellPos p = free.front();
        Cell cell = board.at(p);
        cell.bound = true;
        board.set(p, cell);
        restart(o, ObstacleKind::Bind);
        tell(events, EventKind::RuneBound, ObstacleKind::Bind, static_cast<int>(free.size()), p);
    }
    return free.size() > 1;
}

void checkXblock(const BoardModel& board, ObstacleState& o, std::vector<GameEvent>& events) {
    if (!o.on(ObstacleKind::Xblock)) return;
    o.xblockChk = board.count(CellKind::Xblock) > 0 ? 1 : 0;
    tell(events, EventKind::XblockChecked, ObstacleKind::Xblock, o.xblockChk);
}

void freeBoundRunes(BoardModel& board, std::vector<GameEvent>& events) {
    for (CellPos p : board.cellsWhere([](const Cell& c) { return c.isRune() && c.bound; })) {
        Cell cell = board.at(p);
        cell.bound = false;
        board.set(p, cell);
        tellCell(events, EventKind::RuneFreed, p);
    }
}

void liftDarkness(BoardModel& board, std::vector<GameEvent>& events) {
    for (CellPos p : board.freeRunes()) {
        Cell cell = board.at(p);
        cell.dark = false;
        board.set(p, cell);
        tellCell(events, EventKind::DarknessLifted, p);
    }
}

void clearClouds(ObstacleState& o, std::vector<GameEvent>& events) {
    o.smokecount = 0;
    tell(events, EventKind::CloudsCleared, ObstacleKind::Cloud);
}

std::optional<CellPos> removeObstruction(BoardModel& board, std::vector<GameEvent>& events) {
    const std::vector<CellPos> stones =
        board.cellsWhere([](const Cell& c) { return c.kind == CellKind::Obstruction; });
    if (stones.empty()) return std::nullopt;
    board.clear(stones.front().x, stones.front().y);
    tell(events, EventKind::ObstructionRemoved, ObstacleKind::Banghae, 0, stones.front());
    return stones.front();
}

int scoreObstruction(ObstacleState& o, std::vector<GameEvent>& events) {
    o.banghaecount -= 2;
    tell(events, EventKind::ObstructionScored, ObstacleKind::Banghae, kObstructionPoints);
    return kObstructionPoints;
}

void obstacleStep(GameState& s, Random& random, std::vector<GameEvent>& events) {
    ObstacleState& o = s.obstacles;
    // The runes of this move arrive after its longest slide; waiting binds wait for them too.
    const int stillAt = s.nowMs + slideMs(events);
    bool placeObstructionRune = false;
    bool placeBlock = false;
    for (ObstacleKind kind : countDown(o, events)) {
        switch (kind) {
            case ObstacleKind::Black:
                fireBlack(s.board, o, events);
                break;
            case ObstacleKind::Cloud:
                fireClouds(o, random, events);
                break;
            case ObstacleKind::Xblock:
                placeBlock = true;
                break;
            case ObstacleKind::Banghae:
                placeObstructionRune = true;
                break;
            case ObstacleKind::Bind:
                o.bindsWaiting += 1;
                break;
        }
    }
    // The placements come after the firings that happen at once (the scene makes them a moment
    // later, once the move's runes stand in their cells), the obstruction rune first.
    if (placeObstructionRune) placeObstruction(s.board, o, random, events);
    if (placeBlock) placeXblock(s.board, o, random, events);
    // Every move keeps the still time: a bind fired later waits for runes still on their way.
    o.boardStillAtMs = std::max(o.boardStillAtMs, stillAt);
    if (o.bindsWaiting > 0)
        events.push_back({EventKind::BindWaits, {}, {}, o.boardStillAtMs, o.bindsWaiting});
}

int bindsDueMs(const ObstacleState& o, int none) {
    return o.bindsWaiting > 0 ? o.boardStillAtMs : none;
}

std::optional<EndCause> bindWhenStill(GameState& s, std::vector<GameEvent>& events) {
    ObstacleState& o = s.obstacles;
    if (o.bindsWaiting == 0 || s.nowMs < o.boardStillAtMs) return std::nullopt;
    bool freeLeft = true;
    for (; o.bindsWaiting > 0; --o.bindsWaiting)
        freeLeft = bindFirstFree(s.board, o, events) && freeLeft;
    // The scene ends the game from each bind that finds no free rune left; once is enough.
    if (freeLeft) return std::nullopt;
    return EndCause::BoundRunesMet;
}

}  // namespace vantor::rules
