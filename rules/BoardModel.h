#pragma once
// The board as a plain value: 4 x 4 cells, each empty, a rune of level 0 to 11 (free or bound),
// an obstruction rune or an X-block, with the dark and merged marks. Pure functions give the
// rules that read or change it: the line-by-line slide with its merges, the stuck check, the
// choice of an empty cell for a placement, and the queries of the obstacles. The Game scene's
// objects only show it (GameManager keeps them in step).

#include <array>
#include <cstdint>
#include <vector>

namespace vantor {

class Random;

enum class Direction { Up, Down, Left, Right };

enum class CellKind : uint8_t { Empty, Rune, Obstruction, Xblock };

struct Cell {
    CellKind kind = CellKind::Empty;
    uint8_t level = 0;    // runes only: 0 to 11
    bool bound = false;   // runes only: tied to the cell by the bind obstacle
    bool dark = false;    // runes only: darkened by the black obstacle
    bool merged = false;  // runes only: made by a merge in the current move

    static Cell rune(int level, bool bound = false) {
        return {CellKind::Rune, static_cast<uint8_t>(level), bound, false, false};
    }
    static Cell obstruction() { return {CellKind::Obstruction}; }
    static Cell xblock() { return {CellKind::Xblock}; }

    bool empty() const { return kind == CellKind::Empty; }
    bool isRune() const { return kind == CellKind::Rune; }
    bool isFreeRune() const { return isRune() && !bound; }
    bool operator==(const Cell&) const = default;
};

struct CellPos {
    int x = 0;
    int y = 0;
    bool operator==(const CellPos&) const = default;
};

// One step of a move, in the order the move makes them.
struct BoardStep {
    enum class Kind : uint8_t { Slide, Merge };
    Kind kind;
    CellPos from;
    CellPos to;
    int level;  // a merge: the level of the rune it makes; a slide: the level of the rune
};

struct MoveResult;

class BoardModel {
public:
    static constexpr int kSize = 4;
    static constexpr int kTopLevel = 11;  // two top-level runes never merge
    // At most one step per pair visited: six visits in each of four lines.
    static constexpr int kMaxSteps = 24;

    const Cell& at(int x, int y) const { return cells_[x][y]; }
    const Cell& at(CellPos p) const { return cells_[p.x][p.y]; }
    void set(int x, int y, Cell cell) { cells_[x][y] = cell; }
    void set(CellPos p, Cell cell) { cells_[p.x][p.y] = cell; }
    void clear(int x, int y) { cells_[x][y] = {}; }
    bool operator==(const BoardModel&) const = default;

    // The move in direction d: every line towards the edge in three passes (see slide()).
    MoveResult move(Direction d) const;

    int emptyCount() const;
    // Neighbouring pairs that a move could merge: the stuck check's count. It agrees with the
    // merge rule: obstacles and two top-level runes are no pair.
    int mergeablePairs() const;
    bool stuck() const { return emptyCount() == 0 && mergeablePairs() == 0; }
    // Neighbouring obstacles of one kind (two obstruction runes, two X-blocks): never merged,
    // but magic can clear them, so a full board held by them alone is not stuck yet.
    int obstaclePairs() const;

    // A uniformly chosen empty cell: x then y drawn from 0 to 3 until the cell is empty, the
    // draws a placement has always made. The board must have an empty cell.
    CellPos randomEmptyCell(Random& random) const;

    // Cells in scan order (column 0 to 3, each row 0 to 3) that satisfy `pred`.
    template <typename Pred>
    std::vector<CellPos> cellsWhere(Pred pred) const {
        std::vector<CellPos> out;
        for (int x = 0; x < kSize; ++x) {
            for (int y = 0; y < kSize; ++y) {
                if (pred(cells_[x][y])) out.push_back({x, y});
            }
        }
        return out;
    }
    template <typename Pred>
    int countWhere(Pred pred) const {
        int n = 0;
        for (const auto& column : cells_) {
            for (const Cell& c : column)
                n += pred(c) ? 1 : 0;
        }
        return n;
    }
    std::vector<CellPos> freeRunes() const {
        return cellsWhere([](const Cell& c) { return c.isFreeRune(); });
    }
    int count(CellKind kind) const {
        return countWhere([kind](const Cell& c) { return c.kind == kind; });
    }
    // The merged marks of a finished move go: its runes are ordinary free runes again.
    void clearMergedMarks();

private:
    std::array<std::array<Cell, kSize>, kSize> cells_{};
};

struct MoveResult {
    BoardModel board;  // the board after the move
    std::array<BoardStep, BoardModel::kMaxSteps> steps{};
    int stepCount = 0;
    // Two equal bound runes were pushed together: the game ends with this move.
    bool boundRunesMet = false;

    bool moved() const { return stepCount > 0; }
    const BoardStep* begin() const { return steps.data(); }
    const BoardStep* end() const { return steps.data() + stepCount; }
};

}  // namespace vantor
