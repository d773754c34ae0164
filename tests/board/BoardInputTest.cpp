#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/DataController.h"
#include "board/BoardNotation.h"
#include "board/GameManager.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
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

}  // namespace
}  // namespace vantor
