// The turn loop: reading a swipe, sliding and merging line by line, the spawn after a move
// and the check that no move is left.

#include <optional>

#include "app/DataController.h"
#include "board/GameManager.h"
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

Moving* movingOf(GameObject* o) {
    return o ? o->getComponent<Moving>() : nullptr;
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

void GameManager::readInput() {
    Input& in = engine().input();
    if (in.pointerOverControl() || board.stop) return;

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
            if (auto d = directionOf(board.gap)) {
                moveBoard(*d);
            }
            return;  // a diagonal press is used up and ends the frame
        }
    }
    ComboScore();
}

void GameManager::moveBoard(Direction d) {
    for (int line = 0; line < 4; ++line) {
        // Three passes, each from the edge the runes move to.
        for (int pass = 0; pass < 3; ++pass) {
            for (int step = 0; step < 3 - pass; ++step) {
                switch (d) {
                    case Direction::Up:
                        MoveOrCombine(line, 2 - step, line, 3 - step);
                        break;
                    case Direction::Down:
                        MoveOrCombine(line, step + 1, line, step);
                        break;
                    case Direction::Right:
                        MoveOrCombine(2 - step, line, 3 - step, line);
                        break;
                    case Direction::Left:
                        MoveOrCombine(step + 1, line, step, line);
                        break;
                }
            }
        }
    }
    afterMove();
}

void GameManager::MoveOrCombine(int a, int y1, int b, int y2) {
    auto& sq = board.Square;
    GameObject* from = sq[a][y1];
    GameObject* to = sq[b][y2];
    if (!to && from) {
        Moving* moving = movingOf(from);
        if (!moving || !moving->enabled) return;
        board.move = true;
        moving->Move(b, y2, false);
        sq[b][y2] = from;
        sq[a][y1] = nullptr;
        playSound("sfx_move");
        return;
    }
    if (!from || !to || from->name() != to->name()) return;
    if (from->compareTag("Combine") || to->compareTag("Combine")) return;
    bool fromBound = from->compareTag("Bind");
    bool toBound = to->compareTag("Bind");
    if (fromBound && !toBound) return;
    if (fromBound && toBound) {
        gameover();
        return;
    }
    int level = runeLevel(to);
    // Obstacles match no rune template, and nothing lies beyond the top level.
    if (level < 0 || level + 1 >= kRuneLevels || !from->compareTag("Block")) return;
    Moving* moving = movingOf(from);
    if (!moving) return;
    board.move = true;
    // The rune sliding into the merge is no longer a free rune of the board.
    from->setTag("Merging");
    moving->Move(b, y2, true);
    playSound("sfx_Combine");
    scene().destroy(to);
    sq[a][y1] = nullptr;
    GameObject* merged = scene().instantiate(rune[level + 1], cellPosition(b, y2));
    sq[b][y2] = merged;
    if (merged) {
        merged->setTag("Combine");
        engine().playAnimation(*merged, "Combine");
    }
    board.combine = 1;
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
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) {
                GameObject* o = board.Square[x][y];
                if (!o) {
                    ++board.k;
                } else if (o->compareTag("Combine")) {
                    o->setTag("Block");
                }
            }
        }
        GameData& data = DataController::Instance().gameData();
        if (data.tutorial == 0) show("ADview", board.k == 0 && board.adv == 0);
        if (board.k > 0 && board.bgon) {
            animate("bgblack", "bgoff");
            board.bgon = false;
        }
        if (board.k == 0) {
            board.l = equalPairs();
            show("MagicFocus3", true);
            playSound("sfx_AD");
            if (!board.bgon) {
                animate("bgblack", "bgon");
                board.bgon = true;
            }
            if (board.l == 0) {
                engine().invoke(*this, "Move", 0.2);
                show("ADview", false);
            }
        }
    } else {
        playSound("sfx_cantmove");
        show("CantMove", true);
        animate("CantMove", "CantMove");
    }
    ComboScore();
}

void GameManager::Spawn() {
    placeRandom(rune[0], "Block", "Spawn");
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
    if (DataController::Instance().gameData().tutorial == 1) {
        tmove += 1;
        Tutorial();
    }
    GameRule2();
    Move();
}

void GameManager::startSpawn() {
    placeRandom(rune[0], "Block", "Spawn");
    playSound("sfx_spawn");
}

int GameManager::emptyCells() const {
    int k = 0;
    for (auto& column : board.Square) {
        for (GameObject* o : column)
            k += o ? 0 : 1;
    }
    return k;
}

int GameManager::equalPairs() const {
    int l = 0;
    auto same = [&](int x1, int y1, int x2, int y2) {
        GameObject* a = board.Square[x1][y1];
        GameObject* b = board.Square[x2][y2];
        return a && b && a->name() == b->name();
    };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 3; ++x)
            l += same(x, y, x + 1, y) ? 1 : 0;
    }
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 3; ++y)
            l += same(x, y, x, y + 1) ? 1 : 0;
    }
    return l;
}

void GameManager::Move() {
    board.k = emptyCells();
    board.l = 0;
    if (board.k > 0) return;
    board.l = equalPairs();
    if (board.l == 0) board.over = 1;
}

GameObject* GameManager::placeAt(const std::string& templateName, int x, int y,
                                 const std::string& tag) {
    GameObject* o = scene().instantiate(templateName, cellPosition(x, y));
    if (!o) return nullptr;
    board.Square[x][y] = o;
    o->setTag(tag);
    return o;
}

GameObject* GameManager::placeRandom(const std::string& templateName, const std::string& tag,
                                     const std::string& animation) {
    // The callers guarantee an empty cell; a full board would never finish the draw.
    if (emptyCells() == 0) {
        Log::error("no empty cell to place " + templateName);
        return nullptr;
    }
    Random& random = engine().random();
    do {
        board.x = random.range(0, 4);
        board.y = random.range(0, 4);
    } while (board.Square[board.x][board.y]);
    GameObject* o = placeAt(templateName, board.x, board.y, tag);
    if (o) engine().playAnimation(*o, animation);
    return o;
}

void GameManager::clearBoard() {
    for (auto& column : board.Square) {
        for (GameObject*& o : column) {
            if (o) scene().destroy(o);
            o = nullptr;
        }
    }
}

}  // namespace vantor
