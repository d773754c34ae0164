#include "rules/BoardModel.h"

#include "engine/Random.h"

namespace vantor {
namespace {

// Cell i (0 to 3) of line `line`, counted along direction d so that cell 3 is the edge the
// runes move to.
CellPos cellOfLine(Direction d, int line, int i) {
    switch (d) {
        case Direction::Up:
            return {line, i};
        case Direction::Down:
            return {line, 3 - i};
        case Direction::Right:
            return {i, line};
        case Direction::Left:
            break;
    }
    return {3 - i, line};
}

// Runes of one kind that a move could merge, in either direction.
bool mergeableKinds(const Cell& a, const Cell& b) {
    return a.isRune() && b.isRune() && a.level == b.level && a.level < BoardModel::kTopLevel;
}

}  // namespace

MoveResult BoardModel::move(Direction d) const {
    MoveResult result;
    BoardModel& board = result.board;
    board = *this;
    auto record = [&](BoardStep::Kind kind, CellPos from, CellPos to, int level) {
        result.steps[result.stepCount++] = {kind, from, to, level};
    };
    for (int line = 0; line < kSize; ++line) {
        // Three passes, each from the edge the runes move to: (2 into 3), (1 into 2),
        // (0 into 1); then (2 into 3), (1 into 2); then (2 into 3).
        for (int pass = 0; pass < 3; ++pass) {
            for (int step = 0; step < 3 - pass; ++step) {
                CellPos fromPos = cellOfLine(d, line, 2 - step);
                CellPos toPos = cellOfLine(d, line, 3 - step);
                Cell& from = board.cells_[fromPos.x][fromPos.y];
                Cell& to = board.cells_[toPos.x][toPos.y];
                if (from.empty()) continue;
                if (to.empty()) {
                    // Obstacles and bound runes stay where they are.
                    if (!from.isFreeRune()) continue;
                    record(BoardStep::Kind::Slide, fromPos, toPos, from.level);
                    to = from;
                    from = {};
                    continue;
                }
                if (!mergeableKinds(from, to) || from.merged || to.merged) continue;
                if (from.bound) {
                    // A bound rune never merges into a free one; two bound runes end the game.
                    if (to.bound) result.boundRunesMet = true;
                    continue;
                }
                // A free rune merges into a free or a bound rune; the new rune is free.
                int level = to.level + 1;
                record(BoardStep::Kind::Merge, fromPos, toPos, level);
                to = Cell::rune(level);
                to.merged = true;
                from = {};
            }
        }
    }
    return result;
}

int BoardModel::emptyCount() const {
    return countWhere([](const Cell& c) { return c.empty(); });
}

int BoardModel::mergeablePairs() const {
    int pairs = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x + 1 < kSize; ++x)
            pairs += mergeableKinds(cells_[x][y], cells_[x + 1][y]) ? 1 : 0;
    }
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y + 1 < kSize; ++y)
            pairs += mergeableKinds(cells_[x][y], cells_[x][y + 1]) ? 1 : 0;
    }
    return pairs;
}

int BoardModel::obstaclePairs() const {
    auto sameObstacle = [](const Cell& a, const Cell& b) {
        return a.kind == b.kind && (a.kind == CellKind::Obstruction || a.kind == CellKind::Xblock);
    };
    int pairs = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x + 1 < kSize; ++x)
            pairs += sameObstacle(cells_[x][y], cells_[x + 1][y]) ? 1 : 0;
    }
    for (int x = 0; x < kSize; ++x) {
        for (int y = 0; y + 1 < kSize; ++y)
            pairs += sameObstacle(cells_[x][y], cells_[x][y + 1]) ? 1 : 0;
    }
    return pairs;
}

CellPos BoardModel::randomEmptyCell(Random& random) const {
    CellPos p;
    do {
        p.x = random.range(0, kSize);
        p.y = random.range(0, kSize);
    } while (!cells_[p.x][p.y].empty());
    return p;
}

void BoardModel::clearMergedMarks() {
    for (auto& column : cells_) {
        for (Cell& c : column)
            c.merged = false;
    }
}

}  // namespace vantor
