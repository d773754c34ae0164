// The turn loop: reading a swipe, sliding and merging line by line, the spawn after a move
// and the check that no move is left.

#include <optional>

#include "board/GameManager.h"
#include "board/MergeJuice.h"
#include "board/Moving.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Widgets.h"

namespace vantor {
namespace {

// Direction of a normalised drag: within 30 degrees of an axis, else none.
std::optional<Direction> directionOf(Vec3 g) {
    if (g.y > 0 && g.x > -0.5f && g.x < 0.5f) return Direction::Up;
    if (g.y < 0 && g.x > -0.5f && g.x < 0.5f) return Direction::Down;
    if (g.y > -0.5f && g.y < 0.5f && g.x > 0) return Direction::Right;
    if (g.y > -0.5f && g.y < 0.5f && g.x < 0) return Direction::Left;
    return std::nullopt;
}

std::optional<Direction> directionOf(Key key) {
    switch (key) {
        case Key::Up:
            return Direction::Up;
        case Key::Down:
            return Direction::Down;
        case Key::Left:
            return Direction::Left;
        case Key::Right:
            return Direction::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool GameManager::pointerPressStarted() const {
    Input& in = engine().input();
    if (in.mouseButtonDown()) return true;
    return in.touches().size() == 1 && in.touches()[0].phase == TouchPhase::Began;
}

bool GameManager::pointerDragging(Vec3& current) const {
    Input& in = engine().input();
    if (in.mouseButton()) {
        Vec2 p = in.mousePosition();
        current = {p.x, p.y, 0};
        return true;
    }
    if (in.touches().size() == 1 && in.touches()[0].phase == TouchPhase::Moved) {
        Vec2 p = in.touches()[0].position;
        current = {p.x, p.y, 0};
        return true;
    }
    return false;
}

bool GameManager::pointerReleased(Vec3& at) const {
    Input& in = engine().input();
    if (in.mouseButtonUp()) {
        Vec2 p = in.mousePosition();
        at = {p.x, p.y, 0};
        return true;
    }
    for (const Touch& t : in.touches()) {
        if (t.id == 0 && t.phase == TouchPhase::Ended) {
            at = {t.position.x, t.position.y, 0};
            return true;
        }
    }
    return false;
}

void GameManager::readInput() {
    Vec3 releasedAt;
    const bool released = pointerReleased(releasedAt);
    readPress(released, releasedAt);
    // Every press ends with its release, wherever that is, so no later drag reuses it.
    if (released) board.wait = false;
}

void GameManager::readPress(bool released, Vec3 releasedAt) {
    Input& in = engine().input();
    if (in.pointerOverControl() || board.stop) return;
    // Only a key, a new press or an armed one can make a move: ask for a holding panel then.
    if ((!in.keysDown().empty() || pointerPressStarted() || board.wait) && boardHeldBy()) {
        board.wait = false;  // a press armed before the panel opened makes no move after it
        ComboScore();
        return;
    }

    // Arrow keys and WASD make the same moves as swipes.
    for (Key key : in.keysDown()) {
        if (auto d = directionOf(key)) {
            moveBoard(*d);
            return;
        }
    }

    if (pointerPressStarted()) {
        board.wait = true;
        Vec2 p = in.mouseButtonDown() ? in.mousePosition() : in.touches()[0].position;
        board.firstPos = {p.x, p.y, 0};
    }
    Vec3 current;
    if (pointerDragging(current)) {
        board.gap = current - board.firstPos;
        if (board.gap.length() < kDragThreshold) return;
        board.gap = board.gap.normalized();
        if (board.wait) {
            board.wait = false;
            if (auto d = directionOf(board.gap)) moveBoard(*d);
            return;  // a diagonal press is used up and ends the frame
        }
    } else if (released && board.wait) {
        // A flick may cross the threshold in the very frame it is released.
        Vec3 gap = releasedAt - board.firstPos;
        if (gap.length() >= kDragThreshold) {
            board.gap = gap.normalized();
            board.wait = false;
            if (auto d = directionOf(board.gap)) moveBoard(*d);
            return;
        }
    }
    ComboScore();
}

std::string GameManager::templateOf(const Cell& cell) {
    switch (cell.kind) {
        case CellKind::Rune:
            return runeTemplate(cell.level);
        case CellKind::Obstruction:
            return kObstructionTemplate;
        case CellKind::Xblock:
            return kXblockTemplate;
        case CellKind::Empty:
            break;
    }
    return {};
}

const char* GameManager::tagOf(const Cell& cell) {
    switch (cell.kind) {
        case CellKind::Rune:
            if (cell.bound) return "Bind";
            return cell.merged ? "Combine" : "Block";
        case CellKind::Obstruction:
            return "banghae";
        case CellKind::Xblock:
            return "xblock";
        case CellKind::Empty:
            break;
    }
    return "Untagged";
}

GameObject* GameManager::placeCell(int x, int y, Cell cell) {
    removeCell(x, y);
    GameObject* o = scene().instantiate(templateOf(cell), cellPosition(x, y));
    if (!o) return nullptr;
    board.cells.set(x, y, cell);
    board.Square[x][y] = o;
    o->setTag(tagOf(cell));
    if (cell.bound) showBound(*o, true);
    hideLevelIfOff(*o);
    return o;
}

void GameManager::removeCell(int x, int y) {
    if (GameObject* o = board.Square[x][y]) scene().destroy(o);
    board.Square[x][y] = nullptr;
    board.cells.clear(x, y);
}

void GameManager::setBound(CellPos p, bool bound) {
    Cell cell = board.cells.at(p);
    if (!cell.isRune()) return;
    cell.bound = bound;
    board.cells.set(p, cell);
    if (GameObject* o = board.Square[p.x][p.y]) {
        o->setTag(tagOf(cell));
        showBound(*o, bound);
    }
}

void GameManager::showBound(GameObject& rune, bool bound) {
    if (auto* moving = rune.getComponent<Moving>()) moving->enabled = !bound;
    if (GameObject* web = rune.findChild("Web")) web->setActive(bound);
}

bool GameManager::movesRefused() const {
    // The last move of a move-limited game has been made; MoveOver ends the game 0.1 s later.
    // While the shuffle holds the free runes off the board, a move would spawn into their cells.
    return (mode.gamemode == 1 && mode.moveCounter <= 0) || !mana.shuffled.empty();
}

int GameManager::stuckCheckPairs() const {
    return board.cells.mergeablePairs() + board.cells.obstaclePairs();
}

void GameManager::moveBoard(Direction d) {
    if (movesRefused()) return;
    MoveResult result = board.cells.move(d);
    applyMove(result);
    // The merges have counted (score, best rune, limits) before the game decides how it ends:
    // a clear made in this move wins over the bound runes it pushed together.
    if (!board.stop && result.boundRunesMet) gameover();
    if (board.stop) {
        finishMoveWithoutSpawn();
        ComboScore();
        return;
    }
    afterMove();
}

void GameManager::applyMove(const MoveResult& result) {
    auto& sq = board.Square;
    for (const BoardStep& step : result) {
        GameObject* from = sq[step.from.x][step.from.y];
        GameObject* to = sq[step.to.x][step.to.y];
        Moving* moving = from ? from->getComponent<Moving>() : nullptr;
        sq[step.from.x][step.from.y] = nullptr;
        if (step.kind == BoardStep::Kind::Slide) {
            if (moving) moving->Move(step.to.x, step.to.y, false);
            sq[step.to.x][step.to.y] = from;
            playSound("sfx_move");
            continue;
        }
        // The rune sliding into the merge is no longer a rune of the board.
        if (from) {
            from->setTag("Merging");
            hideLevelLabel(*from);
        }
        if (moving) moving->Move(step.to.x, step.to.y, true);
        playSound("sfx_Combine");
        scene().destroy(to);
        GameObject* merged =
            scene().instantiate(rune[step.level], cellPosition(step.to.x, step.to.y));
        sq[step.to.x][step.to.y] = merged;
        if (merged) {
            merged->setTag("Combine");
            engine().playAnimation(*merged, "Combine");
            hideLevelIfOff(*merged);
            showMergeFlourish(engine(), cellPosition(step.to.x, step.to.y), step.level,
                              mergePoints(step.level));
        }
        board.combine = 1;
    }
    board.cells = result.board;
    if (result.moved()) board.move = true;
    // The merge effects (points, best rune, the level-4 reward, the goal) come with the move,
    // before anything that reads them after it.
    for (const BoardStep& step : result) {
        if (step.kind == BoardStep::Kind::Merge) scoreLevel(step.level);
    }
}

void GameManager::endMergeMarks() {
    board.cells.clearMergedMarks();
    for (auto& column : board.Square) {
        for (GameObject* o : column) {
            if (o && o->compareTag("Combine")) o->setTag("Block");
        }
    }
}

void GameManager::finishMoveWithoutSpawn() {
    board.move = false;
    if (board.combine >= 1) {
        writeScore();
        board.combine = 0;
        board.combocheck += 1;
    }
    endMergeMarks();
}

void GameManager::afterMove() {
    if (board.move) {
        Spawn();
        board.move = false;
        board.k = 0;
        board.l = 0;
        if (board.combine >= 1) {
            writeScore();
            board.combine = 0;
            board.combocheck += 1;
        }
        endMergeMarks();
        board.k = board.cells.emptyCount();
        showHelpOffer();
        if (board.k > 0 && board.bgon) {
            animate("bgblack", "bgoff");
            board.bgon = false;
        }
        if (board.k == 0) {
            board.l = stuckCheckPairs();
            show("MagicFocus3", true);
            playSound("sfx_AD");
            if (!board.bgon) {
                animate("bgblack", "bgon");
                board.bgon = true;
            }
            if (board.l == 0) engine().invoke(*this, "Move", 0.2);
        }
    } else {
        playSound("sfx_cantmove");
        show("CantMove", true);
        animate("CantMove", "CantMove");
    }
    ComboScore();
}

void GameManager::Spawn() {
    placeRandom(Cell::rune(0), "Spawn");
    playSound("sfx_spawn");
    BounsGame();
    manaStep();
    if (mode.gamemode == 1) mode.moveCounter -= 1;
    MagicCool();
    MoveGameObstacle();
    DiconCool();
    ClearChk();
    writeScore();
    if (mode.gamemode == 1) movegame();
    Tutorial();
    GameRule2();
    Move();
}

void GameManager::startSpawn() {
    placeRandom(Cell::rune(0), "Spawn");
    playSound("sfx_spawn");
}

void GameManager::Move() {
    board.k = board.cells.emptyCount();
    board.l = 0;
    if (board.k > 0) return;
    board.l = stuckCheckPairs();
    if (board.l == 0 || trappedByObstaclePairs()) board.over = 1;
}

GameObject* GameManager::placeRandom(Cell cell, const std::string& animation) {
    // The callers guarantee an empty cell; a full board would never finish the draw.
    if (board.cells.emptyCount() == 0) {
        Log::error("no empty cell to place " + templateOf(cell));
        return nullptr;
    }
    CellPos p = board.cells.randomEmptyCell(engine().random());
    board.x = p.x;
    board.y = p.y;
    GameObject* o = placeCell(p.x, p.y, cell);
    if (o) engine().playAnimation(*o, animation);
    return o;
}

void GameManager::clearBoard() {
    for (int x = 0; x < BoardModel::kSize; ++x) {
        for (int y = 0; y < BoardModel::kSize; ++y)
            removeCell(x, y);
    }
}

}  // namespace vantor
