#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/DataController.h"
#include "board/BoardNotation.h"
#include "board/GameManager.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "platform/GameSetup.h"

namespace vantor {
namespace {

// The real Game scene on a virtual clock, with a throwaway save.
class GameScene : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vantor-board-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        DataController::destroyInstance();
        DataController::setDataDirectory((dir_ / "data").string());
        EngineConfig config;
        config.assetDir = VANTOR_TEST_ASSETS;
        config.audio = &audio_;
        engine_ = std::make_unique<Engine>(config);
        ASSERT_EQ(installGame(*engine_), "");
        ASSERT_FALSE(engine_->loadSceneNow("Game").has_value());
        frames(110);  // past the start runes
        ASSERT_NE(GameManager::instance, nullptr);
    }
    void TearDown() override {
        engine_.reset();
        DataController::destroyInstance();
        std::filesystem::remove_all(dir_);
    }
    void frames(int n, const std::function<void(Input&)>& feed = {}) {
        for (int i = 0; i < n; ++i) {
            engine_->input().beginFrame();
            if (feed) feed(engine_->input());
            engine_->step();
        }
    }
    GameManager& game() { return *GameManager::instance; }

    std::filesystem::path dir_;
    HeadlessAudio audio_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(GameScene, OnePressMakesAtMostOneMoveHoweverFarTheFingerTravels) {
    std::string error;
    ASSERT_EQ(setBoard(game(), ". . . . / . . . . / . . . . / 1 . . 2"), "");
    Vec2 start{270, 336};
    frames(1, [&](Input& in) { in.mousePressed(start); });
    frames(1, [&](Input& in) { in.mouseMoved({start.x, start.y + 150}); });  // up: one move
    int mpAfterFirst = game().mana.mp;
    frames(1, [&](Input& in) { in.mouseMoved({start.x - 200, start.y + 150}); });
    frames(1, [&](Input& in) { in.mouseMoved({start.x - 300, start.y}); });  // then left
    frames(1, [&](Input& in) { in.mouseReleased({start.x - 300, start.y}); });
    EXPECT_EQ(game().mana.mp, mpAfterFirst);  // no second spawn
    EXPECT_EQ(expectBoard(game(), "1 ~ ~ 2 / ~ ~ ~ ~ / ~ ~ ~ ~ / ~ ~ ~ ~", error), "");

    // A new press moves again.
    frames(1, [&](Input& in) { in.mousePressed(start); });
    frames(1, [&](Input& in) { in.mouseMoved({start.x, start.y - 150}); });
    frames(1, [&](Input& in) { in.mouseReleased({start.x, start.y - 150}); });
    EXPECT_EQ(game().mana.mp, mpAfterFirst + 1);
}

TEST_F(GameScene, InputIsIgnoredWhileThePointerIsOverAControlOrTheGameHasEnded) {
    ASSERT_EQ(setBoard(game(), ". . . . / . . . . / . . . . / 1 . . 2"), "");
    int mp = game().mana.mp;
    // The pause button sits at the top right of the canvas.
    GameObject* pause = engine_->find("pauseBtn");
    ASSERT_NE(pause, nullptr);
    Rect r = engine_->screenRect(*pause);
    Vec2 over = engine_->windowToPicture({r.x + r.w / 2, r.y + r.h / 2});
    frames(1, [&](Input& in) { in.mousePressed(over); });
    frames(1, [&](Input& in) { in.mouseMoved({over.x - 200, over.y}); });
    frames(1, [&](Input& in) { in.mouseReleased({over.x - 200, over.y}); });
    EXPECT_EQ(game().mana.mp, mp);

    game().board.stop = true;
    frames(1, [&](Input& in) { in.keyPressed(Key::Up); });
    EXPECT_EQ(game().mana.mp, mp);
}

TEST_F(GameScene, AMovePlaysTheSpawnSoundAndABlockedOneTheBuzz) {
    auto played = [&](const std::string& clip) {
        const auto& started = audio_.started();
        return std::count(started.begin(), started.end(), clip);
    };
    ASSERT_EQ(setBoard(game(), ". . . . / . . . . / . . . . / 1 . . 2"), "");
    auto spawns = played("sfx_spawn");
    auto buzzes = played("sfx_cantmove");
    frames(1, [&](Input& in) { in.keyPressed(Key::Up); });
    EXPECT_EQ(played("sfx_spawn"), spawns + 1);
    EXPECT_EQ(played("sfx_cantmove"), buzzes);

    ASSERT_EQ(setBoard(game(), "1 2 1 2 / . . . . / . . . . / . . . ."), "");
    frames(30);
    frames(1, [&](Input& in) { in.keyPressed(Key::Up); });
    EXPECT_EQ(played("sfx_spawn"), spawns + 1);
    EXPECT_EQ(played("sfx_cantmove"), buzzes + 1);
}

TEST_F(GameScene, NoControlShownDuringPlayCoversACell) {
    // A full board brings up the help offer: it, like every other button of play, leaves the
    // cells free for swipes. Panels that block play on purpose (pause, banner, result) are not
    // part of play and are left out with their buttons.
    ASSERT_EQ(setBoard(game(), "1 2 1 2 / 1 2 1 2 / 2 1 2 1 / . 3 4 5"), "");
    frames(1, [&](Input& in) { in.keyPressed(Key::Left); });
    frames(30);
    ASSERT_TRUE(engine_->find("ADview")) << "the help offer is up";
    auto insideBlockingPanel = [](const GameObject* o) {
        for (const GameObject* p = o->parent(); p; p = p->parent()) {
            if (p->blocksPointer()) return true;
        }
        return false;
    };
    auto overlap = [](Rect a, Rect b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    int controls = 0;
    for (const auto& o : engine_->scene()->objects()) {
        if (o->space() != Space::Ui || !o->activeInHierarchy() || !o->getComponent<Button>())
            continue;
        if (o->blocksPointer() || insideBlockingPanel(o.get())) continue;
        ++controls;
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) {
                GameObject* cell = engine_->findAny("Cell" + std::to_string(x) + std::to_string(y));
                ASSERT_NE(cell, nullptr);
                EXPECT_FALSE(overlap(engine_->screenRect(*o), engine_->screenRect(*cell)))
                    << o->name() << " covers cell " << x << "," << y;
            }
        }
    }
    EXPECT_GE(controls, 3);  // at least pause, restart and the help offer were checked
}

TEST_F(GameScene, TheObjectsInTheCellsAlwaysShowTheBoardModel) {
    // Every cell's object is made from the template of the model's cell and carries its tag,
    // through slides, merges, spawns, a bind and its cure.
    auto agree = [&] {
        const GameManager& g = game();
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) {
                const Cell& cell = g.board.cells.at(x, y);
                const GameObject* o = g.board.Square[x][y];
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                if (cell.empty()) {
                    EXPECT_EQ(o, nullptr);
                    continue;
                }
                ASSERT_NE(o, nullptr);
                EXPECT_FALSE(o->destroyed());
                EXPECT_EQ(o->templateName(), GameManager::templateOf(cell));
                EXPECT_EQ(o->tag(), GameManager::tagOf(cell));
            }
        }
    };
    ASSERT_EQ(setBoard(game(), "2 . 1 . / . X 1 . / 3 3 . 2 / b1 1 O 2"), "");
    agree();
    const Key keys[] = {Key::Right, Key::Up, Key::Left, Key::Down, Key::Right, Key::Down};
    for (int round = 0; round < 3; ++round) {
        for (Key key : keys) {
            frames(1, [&](Input& in) { in.keyPressed(key); });
            agree();
            frames(6);
            agree();
        }
        if (round == 0) game().CureBind();
        if (round == 1) {
            game().BindGame();
            frames(10);
        }
        agree();
    }
}

TEST_F(GameScene, AMergeShowsItsPointsAndTheRollingScoreCatchesUpWithTheExactOne) {
    // The shown ones: a finished flourish is hidden and kept for the next merge.
    auto clones = [&](const std::string& name) {
        std::vector<GameObject*> found;
        for (const auto& o : engine_->scene()->objects()) {
            if (o->activeInHierarchy() && o->name() == name + "(Clone)") found.push_back(o.get());
        }
        return found;
    };
    auto textOf = [&](const char* name) {
        return engine_->findAny(name)->getComponent<Text>()->text;
    };
    ASSERT_EQ(setBoard(game(), ". . . . / . . . . / . . . . / 3 3 . ."), "");
    frames(1, [&](Input& in) { in.keyPressed(Key::Right); });

    // One flash and one "+32" (a level-4 rune) above the merged cell, the rightmost of the bottom
    // row.
    std::vector<GameObject*> points = clones("MergePoints");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->getComponent<Text>()->text, "+32");
    // Over the cell, a little to the left: clear of the level mark at the rune's bottom right.
    Vec3 cell = GameManager::cellPosition(3, 0);
    EXPECT_LT(points[0]->position().x, cell.x);
    EXPECT_GT(points[0]->position().x, cell.x - 0.5f);
    EXPECT_GT(points[0]->position().y, cell.y);
    std::vector<GameObject*> flashes = clones("MergeFlash");
    ASSERT_EQ(flashes.size(), 1u);
    // Tinted like the level-4 rune it made (the scene's tints: #eacfff).
    Color tint = flashes[0]->getComponent<Image>()->color;
    EXPECT_NEAR(tint.r, 0xea / 255.0f, 1e-3);
    EXPECT_NEAR(tint.g, 0xcf / 255.0f, 1e-3);
    EXPECT_NEAR(tint.b, 1.0f, 1e-3);
    // The rune that slid into the merge shows no level beside the new one's.
    for (const auto& o : engine_->scene()->objects()) {
        if (o->destroyed() || !o->compareTag("Merging")) continue;
        EXPECT_FALSE(o->findChild("Lv")->activeSelf()) << o->name();
    }

    // The score text is exact at once; the overlay rolls up to it and then shows the same.
    EXPECT_EQ(textOf("ScoreTxt"), "32");
    frames(1);
    int rolling = std::stoi(textOf("ScoreRoll"));
    EXPECT_GT(rolling, 0);
    EXPECT_LT(rolling, 32);
    frames(50);
    EXPECT_EQ(textOf("ScoreRoll"), "32");
    EXPECT_TRUE(clones("MergePoints").empty());  // flourishes are gone after their time
    EXPECT_TRUE(clones("MergeFlash").empty());
}

TEST_F(GameScene, AFinishedFlourishIsShownAgainForTheNextMergeAsIfNew) {
    auto made = [&](const std::string& name) {
        int count = 0;
        for (const auto& o : engine_->scene()->objects()) {
            if (!o->destroyed() && o->name() == name + "(Clone)") ++count;
        }
        return count;
    };
    auto shown = [&](const std::string& name) -> GameObject* {
        for (const auto& o : engine_->scene()->objects()) {
            if (o->activeInHierarchy() && o->name() == name + "(Clone)") return o.get();
        }
        return nullptr;
    };
    ASSERT_EQ(setBoard(game(), ". . . . / . . . . / . . . . / 3 3 . ."), "");
    frames(1, [&](Input& in) { in.keyPressed(Key::Right); });
    frames(50);  // the first flourish is over
    ASSERT_EQ(shown("MergePoints"), nullptr);

    // Two level-1 runes make a level-2 rune in the top row's left cell: "+8" there, in the
    // flash's level-2 tint (#d6f4ff), its sparks bursting, and no further objects made.
    ASSERT_EQ(setBoard(game(), "1 1 . . / . . . . / . . . . / . . . ."), "");
    frames(1, [&](Input& in) { in.keyPressed(Key::Left); });
    GameObject* points = shown("MergePoints");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->getComponent<Text>()->text, "+8");
    EXPECT_LT(points->position().x, GameManager::cellPosition(0, 3).x);
    EXPECT_GT(points->position().x, GameManager::cellPosition(0, 3).x - 0.5f);
    EXPECT_EQ(points->animation().history, std::vector<std::string>{"PointsFloat"});
    GameObject* flash = shown("MergeFlash");
    ASSERT_NE(flash, nullptr);
    EXPECT_NEAR(flash->getComponent<Image>()->color.b, 1.0f, 1e-3);
    EXPECT_NEAR(flash->getComponent<Image>()->color.r, 0xd6 / 255.0f, 1e-3);
    auto* sparks = flash->findChild("Sparks")->getComponent<ParticleEffect>();
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_FALSE(sparks->particles().empty());
    EXPECT_EQ(made("MergePoints"), 1);
    EXPECT_EQ(made("MergeFlash"), 1);
}

}  // namespace
}  // namespace vantor
