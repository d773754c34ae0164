// The rules library against the Game scene: a game played through the scene with the keys,
// its moves recorded with their times, played again on the game state alone from the same
// board and the same generator, reaches the same board, score, limits and mana after every
// move, and the same end. (Modes without obstacles: their countdowns are still the scene's.)

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/DataController.h"
#include "board/BoardNotation.h"
#include "board/GameManager.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "platform/GameSetup.h"
#include "rules/GameState.h"
#include "rules/MissionCodes.h"

namespace vantor {
namespace {

class GameStateReplay : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        engine_.reset();
        DataController::destroyInstance();
        std::filesystem::remove_all(dir_);
    }
    void startScene(int mission) {
        dir_ = std::filesystem::temp_directory_path() /
               ("vantor-replay-" + std::to_string(::getpid()) + "-" + std::to_string(mission));
        std::filesystem::create_directories(dir_);
        DataController::destroyInstance();
        DataController::setDataDirectory((dir_ / "data").string());
        GameData& data = DataController::Instance().gameData();
        data.mission = mission;
        data.scoreselect = 1;
        EngineConfig config;
        config.assetDir = VANTOR_TEST_ASSETS;
        config.audio = &audio_;
        engine_ = std::make_unique<Engine>(config);
        ASSERT_EQ(installGame(*engine_), "");
        ASSERT_FALSE(engine_->loadSceneNow("Game").has_value());
        frames(110);  // past the start runes
    }
    // n frames, the first with a press of `key` when one is given.
    void frames(int n, const Key* key = nullptr) {
        for (int i = 0; i < n; ++i) {
            engine_->input().beginFrame();
            if (key && i == 0) engine_->input().keyPressed(*key);
            engine_->step();
            ++frame_;
        }
    }
    GameManager& game() { return *GameManager::instance; }

    std::filesystem::path dir_;
    HeadlessAudio audio_;
    std::unique_ptr<Engine> engine_;
    int frame_ = 0;
};

TEST_P(GameStateReplay, TheRulesPlayTheScenesGameMoveForMove) {
    const int mission = GetParam();
    startScene(mission);
    ASSERT_NE(GameManager::instance, nullptr);

    // The game state from the scene's board and generator as they are before the first move.
    Random random = engine_->random();
    rules::GameState state = rules::start({mission, 0, 1}, random).state;
    state.board = game().board.cells;
    random = engine_->random();
    state = rules::setPaused(state, false, 0).state;

    const Key keys[] = {Key::Left, Key::Down, Key::Right, Key::Down, Key::Left, Key::Up};
    const Direction directions[] = {Direction::Left, Direction::Down, Direction::Right,
                                    Direction::Down, Direction::Left, Direction::Up};
    int moves = 0;
    for (int i = 0; i < 400 && !game().board.stop && game().board.over == 0; ++i) {
        const int at = frame_ * 20;
        // Quick moves in runs of seven, then a pause that closes the combo window.
        const int gap = i % 7 == 6 ? 80 : 5;
        frames(gap, &keys[i % 6]);
        state = rules::playMove(state, directions[i % 6], at, random).state;
        ++moves;
        ASSERT_EQ(formatBoard(state.board), formatBoard(game().board.cells)) << "move " << i;
        ASSERT_EQ(state.score, game().scoring.score) << "move " << i;
        ASSERT_EQ(state.mp, game().mana.mp) << "move " << i;
        ASSERT_EQ(state.moveCounter, game().mode.moveCounter) << "move " << i;
        ASSERT_EQ(state.clearrune, game().scoring.clearrune) << "move " << i;
    }
    frames(5);
    EXPECT_GT(moves, 50);
    EXPECT_EQ(state.over, game().board.stop || game().board.over == 1);
    EXPECT_EQ(state.score, game().scoring.score);
}

INSTANTIATE_TEST_SUITE_P(ModesWithoutObstacles, GameStateReplay,
                         ::testing::Values(MissionCode::kPractice, MissionCode::kMoveMode));

}  // namespace
}  // namespace vantor
