// The rules library against the Game scene: a game played through the scene with the keys,
// its moves recorded with their times, played again on the game state alone from the same
// board and the same generator, reaches the same board, score, limits and mana after every
// move, and the same end. The campaign levels bring each obstacle kind in: the countdowns,
// placements, clouds and binds agree too, the moves made far enough apart that the scene's
// placements (0.1 s after a move) and binds (once the runes stand) have happened.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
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
#include "rules/ModeRules.h"

namespace vantor {
namespace {

struct ReplayCase {
    const char* name;
    int mission;
    int level;
    // Frames between moves in a campaign game (0: the quick runs and pauses of the free
    // modes). 15 lets every placement and bind happen before the next move; 7 makes moves
    // while the binds still wait for sliding runes.
    int campaignGap;
};

class GameStateReplay : public ::testing::TestWithParam<ReplayCase> {
protected:
    void TearDown() override {
        engine_.reset();
        DataController::destroyInstance();
        std::filesystem::remove_all(dir_);
    }
    void startScene(int mission, int level) {
        dir_ = std::filesystem::temp_directory_path() /
               ("vantor-replay-" + std::to_string(::getpid()) + "-" + std::to_string(mission) +
                "-" + std::to_string(level));
        std::filesystem::create_directories(dir_);
        DataController::destroyInstance();
        DataController::setDataDirectory((dir_ / "data").string());
        GameData& data = DataController::Instance().gameData();
        data.mission = mission;
        data.level = level;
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

// The obstacles as the scene holds them, beside the state's: the binds' waiting is the
// state's own bookkeeping (the scene waits frame by frame).
rules::ObstacleState sceneObstacles(const rules::ObstacleState& scene,
                                    const rules::ObstacleState& state) {
    rules::ObstacleState o = scene;
    o.bindsWaiting = state.bindsWaiting;
    o.boardStillAtMs = state.boardStillAtMs;
    // Hidden clouds keep their last cells in the state; the scene reads none.
    if (o.smokecount == 0) o.clouds = state.clouds;
    return o;
}

TEST_P(GameStateReplay, TheRulesPlayTheScenesGameMoveForMove) {
    const ReplayCase& c = GetParam();
    startScene(c.mission, c.level);
    ASSERT_NE(GameManager::instance, nullptr);

    // The game state from the scene's board and generator as they are before the first move.
    Random random = engine_->random();
    rules::GameState state = rules::start({c.mission, c.level, 1}, random).state;
    state.board = game().board.cells;
    random = engine_->random();
    state = rules::setPaused(state, false, 0).state;

    const Key keys[] = {Key::Left, Key::Down, Key::Right, Key::Down, Key::Left, Key::Up};
    const Direction directions[] = {Direction::Left, Direction::Down, Direction::Right,
                                    Direction::Down, Direction::Left, Direction::Up};
    int moves = 0;
    std::array<bool, 5> fired{};
    for (int i = 0; i < 400 && !game().board.stop && game().board.over == 0; ++i) {
        const int at = frame_ * 20;
        // Quick moves in runs of seven, then a pause that closes the combo window.
        const int gap = c.campaignGap > 0 ? c.campaignGap : (i % 7 == 6 ? 80 : 5);
        frames(gap, &keys[i % 6]);
        rules::Step step = rules::playMove(state, directions[i % 6], at, random);
        for (const rules::GameEvent& e : step.events) {
            if (e.kind == rules::EventKind::ObstacleFired) fired[e.level] = true;
        }
        state = rules::tick(step.state, frame_ * 20).state;
        ++moves;
        ASSERT_EQ(formatBoard(state.board), formatBoard(game().board.cells)) << "move " << i;
        ASSERT_TRUE(state.board == game().board.cells) << "dark runes differ, move " << i;
        ASSERT_EQ(state.score, game().scoring.score) << "move " << i;
        ASSERT_EQ(state.mp, game().mana.mp) << "move " << i;
        ASSERT_EQ(state.moveCounter, game().mode.moveCounter) << "move " << i;
        ASSERT_EQ(state.clearrune, game().scoring.clearrune) << "move " << i;
        ASSERT_TRUE(state.obstacles == sceneObstacles(game().obstacles, state.obstacles))
            << "obstacles differ, move " << i;
    }
    frames(5);
    EXPECT_GT(moves, 50);
    EXPECT_EQ(state.over, game().board.stop || game().board.over == 1);
    EXPECT_EQ(state.score, game().scoring.score);
    // Each campaign level's kinds came on and fired (the first comes on at rune 3 or before).
    if (c.campaignGap > 0) {
        EXPECT_TRUE(state.obstacles.on(
            rules::campaignObstaclesOn(c.mission, c.level, BoardModel::kTopLevel).front()));
    }
    for (ObstacleKind kind :
         rules::campaignObstaclesOn(c.mission, c.level, BoardModel::kTopLevel)) {
        if (state.obstacles.on(kind)) {
            EXPECT_TRUE(fired[indexOf(kind)]) << indexOf(kind);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GameStateReplay,
    ::testing::Values(ReplayCase{"practice", MissionCode::kPractice, 0, 0},
                      ReplayCase{"moves", MissionCode::kMoveMode, 0, 0},
                      ReplayCase{"clouds", 1, 1, 15}, ReplayCase{"black", 1, 2, 15},
                      ReplayCase{"xblock", 1, 3, 15}, ReplayCase{"bind", 1, 4, 15},
                      ReplayCase{"bind_while_sliding", 1, 4, 7},
                      ReplayCase{"obstruction", 1, 5, 15}, ReplayCase{"four_kinds", 6, 1, 15}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vantor
