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
    // The drag is a unit vector, so when one component is within 0.5 of zero the other is beyond
    // 0.86 and at most one test holds. For example (0.28, 0.96) is Up, while (0.6, 0.8) fails all
    // four and gives no direction.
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

// A held mouse button counts as a drag even if the mouse is still, but a touch counts only in a
// frame where it moved. `current` is left unset when this returns false.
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
    // The release is read first but board.wait is cleared only after readPress, because its flick
    // branch still needs the flag. Clearing it here also covers the early returns in readPress.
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
            // Bound is tested before merged, so a bound rune is tagged "Bind" whatever its other
            // marks.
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

// Keeps the model cell and the scene object in step. The old content goes first and the model is
// written only once the new object exists, so a failed instantiate leaves the cell empty in both
// and returns null.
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
    // Only runes can be bound; empty cells and obstacles are left alone. The tag is worked out
    // again from the changed cell, so unbinding gives back "Block", or "Combine" while the merged
    // mark is still set.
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
    // While the shuffle holds the free runes off the board, a move would spawn into their
    // cells. The rules refuse the rest themselves (the game over, the last move made).
    return !mana.shuffled.empty();
}

// Zero on a full board means that neither a merge nor a pair of like obstacles is left. With no
// equal neighbouring runes but two X-blocks side by side, the sum is 0 + 1 = 1.
int GameManager::stuckCheckPairs() const {
    return board.cells.mergeablePairs() + board.cells.obstaclePairs();
}

void GameManager::moveBoard(Direction d) {
    if (movesRefused()) return;
    notePause();
    if (board.move) state.roomMade = true;  // an obstruction rune removed since the last move
    Random& random = gameRandom();
    recorder_.move(state, d, state.nowMs);
    rules::Step step = rules::playMove(state, d, state.nowMs, random);
    if (step.events.empty()) return;  // refused by the rules
    showMove(step);
}

// The rules have played the move; the scene shows it in the order it happened: the runes slide
// and merge, each merge with its points, the best rune and the limits it gives, then the spawn
// and the steps after it.
void GameManager::showMove(const rules::Step& step) {
    auto& sq = board.Square;
    const std::vector<rules::GameEvent>& events = step.events;
    bool spawned = false;
    bool cantMove = false;
    bool boundRunesMet = false;
    for (const rules::GameEvent& e : events) {
        if (e.kind == rules::EventKind::Slide) {
            GameObject* from = sq[e.from.x][e.from.y];
            sq[e.from.x][e.from.y] = nullptr;
            if (Moving* moving = from ? from->getComponent<Moving>() : nullptr)
                moving->Move(e.to.x, e.to.y, false);
            sq[e.to.x][e.to.y] = from;
            playSound("sfx_move");
            board.move = true;
        } else if (e.kind == rules::EventKind::Merge) {
            showMerge(e);
            board.move = true;
        } else if (e.kind == rules::EventKind::CantMove) {
            cantMove = true;
        } else if (e.kind == rules::EventKind::GameOver &&
                   e.value == static_cast<int>(rules::EndCause::BoundRunesMet)) {
            boundRunesMet = true;
        } else if (e.kind == rules::EventKind::Spawn) {
            spawned = true;
        }
    }
    // The state after the move is the truth from here on; the objects above already show it.
    state = step.state;
    // The merge effects (points, best rune, the level-4 reward, the goal) come with the move,
    // before anything that reads them after it; then the spawn and what follows it. The steps
    // the scene still runs itself come at their place: after the mana and the move counter,
    // before the campaign's switches and the stuck check.
    std::size_t sceneStepsAt = events.size();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto kind = events[i].kind;
        if (kind == rules::EventKind::ManaChanged || kind == rules::EventKind::MovesChanged)
            sceneStepsAt = i + 1;
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i == sceneStepsAt) sceneStepsAfterSpawn();
        showAfterMoveEvent(events[i]);
    }
    if (sceneStepsAt == events.size() && spawned) sceneStepsAfterSpawn();
    if (boundRunesMet && !board.stop) gameover();
    if (cantMove) {
        playSound("sfx_cantmove");
        show("CantMove", true);
        animate("CantMove", "CantMove");
        ComboScore();
        return;
    }
    if (!spawned) {
        if (board.combine >= 1) ScoreChk();
        finishMoveWithoutSpawn();
        ComboScore();
        return;
    }
    Move();  // the scene's own stuck check: the obstacles may have filled the board
    showBoardAfterMove();
    ComboScore();
}

void GameManager::showAfterMoveEvent(const rules::GameEvent& e) {
    switch (e.kind) {
        case rules::EventKind::Merge:
            // Each merge plays its note; the score shows once, with the move's last merge
            // counted (ScoreChk after the spawn, or below when nothing spawns).
            if (e.level >= 1 && e.level <= 10 && scoring.chainrune < e.level)
                scoring.chainrune = e.level;
            DoreMi();
            break;
        case rules::EventKind::BestRune:
            showBestRune(e.level);
            break;
        case rules::EventKind::LimitAdded:
            showLimitAdded();
            break;
        case rules::EventKind::GoalReached:
            ClearChk();
            break;
        case rules::EventKind::Spawn:
            showSpawn(e.to);
            break;
        case rules::EventKind::ManaChanged:
            manaStep();
            break;
        case rules::EventKind::ComboCounted:
            showCombo(e.value);
            break;
        case rules::EventKind::TutorialPage:
        case rules::EventKind::TutorialHighlight:
        case rules::EventKind::TutorialDemo:
        case rules::EventKind::TutorialIconsHidden:
        case rules::EventKind::TutorialCleared:
            presentTutorial({e});
            break;
        case rules::EventKind::GameOver:
            // No move is left: the game-set panel comes next frame.
            if (e.value == static_cast<int>(rules::EndCause::Stuck) ||
                e.value == static_cast<int>(rules::EndCause::Obstacles))
                board.over = 1;
            break;
        default:
            showObstacleEvent(e);
            break;
    }
}

void GameManager::showMerge(const rules::GameEvent& e) {
    auto& sq = board.Square;
    GameObject* from = sq[e.from.x][e.from.y];
    GameObject* to = sq[e.to.x][e.to.y];
    Moving* moving = from ? from->getComponent<Moving>() : nullptr;
    sq[e.from.x][e.from.y] = nullptr;
    // The rune sliding into the merge is no longer a rune of the board.
    if (from) {
        from->setTag("Merging");
        hideLevelLabel(*from);
    }
    if (moving) moving->Move(e.to.x, e.to.y, true);
    playSound("sfx_Combine");
    scene().destroy(to);
    GameObject* merged = scene().instantiate(rune[e.level], cellPosition(e.to.x, e.to.y));
    sq[e.to.x][e.to.y] = merged;
    if (merged) {
        merged->setTag("Combine");
        engine().playAnimation(*merged, "Combine");
        hideLevelIfOff(*merged);
        showMergeFlourish(engine(), cellPosition(e.to.x, e.to.y), e.level, e.value);
    }
    board.combine = 1;
}

void GameManager::showSpawn(CellPos p) {
    board.x = p.x;
    board.y = p.y;
    if (GameObject* o = board.Square[p.x][p.y]) scene().destroy(o);
    GameObject* o = scene().instantiate(runeTemplate(0), cellPosition(p.x, p.y));
    board.Square[p.x][p.y] = o;
    if (o) {
        o->setTag(tagOf(board.cells.at(p)));
        hideLevelIfOff(*o);
        engine().playAnimation(*o, "Spawn");
    }
    playSound("sfx_spawn");
}

// Has to run after each move that merged. BoardModel::move skips cells marked as merged, so a mark
// left over would stop that rune from merging in the next move.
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
    }
    endMergeMarks();
}

// What the scene still does after the spawn, at the obstacles' place in the order: the magic
// bar, the obstacles' gauges (the rules have counted down) and the move counter's display.
void GameManager::sceneStepsAfterSpawn() {
    MagicCool();
    DiconCool();
    ScoreChk();
    if (mode.gamemode == 1) movegame();
}

void GameManager::showBoardAfterMove() {
    board.move = false;
    board.k = 0;
    board.l = 0;
    if (board.combine >= 1) {
        writeScore();
        board.combine = 0;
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
}

// The steps after a move on the board as it stands, without a move (the handler scripts call):
// the rules' spawn and what follows it, shown as a move's are.
void GameManager::Spawn() {
    if (state.over || board.cells.emptyCount() == 0) return;
    rules::Step step{state, {}};
    rules::afterMove(step.state, gameRandom(), step.events);
    showMove(step);
}

// A start rune, drawn as the rules' start draws it (the second call the second rune).
void GameManager::startSpawn() {
    rules::Step step = rules::placeStartRune(state, gameRandom());
    state = step.state;
    for (const rules::GameEvent& e : step.events)
        showSpawn(e.to);
}

// Moves nothing: it refreshes the counts and sets board.over when a full board has no pair left,
// or only obstacle pairs that trappedByObstaclePairs rules out. It never clears board.over.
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
    CellPos p = board.cells.randomEmptyCell(gameRandom());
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
