// The rules library against the Game scene: a game played through the scene with the keys,
// with the clocks stopped now and then, its inputs recorded with their times; played again on
// the game state alone from the recorded selection and seed, it reaches the same state after
// every move, and the scene's final score. (Modes without obstacles: the obstacles' countdowns
// are still the scene's.)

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
#include "rules/Replay.h"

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

// The recorded inputs from `from` on, played on `shadow` with its own generator, then its
// clocks brought to `atMs`.
std::size_t playRecorded(const rules::Replay& replay, std::size_t from, rules::GameState& shadow,
                         Random& random, int atMs) {
    for (; from < replay.inputs.size(); ++from) {
        const rules::ReplayInput& input = replay.inputs[from];
        if (auto direction = rules::directionOf(input.kind)) {
            shadow = rules::playMove(shadow, *direction, input.atMs, random).state;
        } else {
            shadow =
                rules::setPaused(shadow, input.kind == rules::InputKind::Pause, input.atMs).state;
        }
    }
    shadow = rules::tick(shadow, atMs).state;
    return from;
}

TEST_P(GameStateReplay, TheScenesRecordedGamePlaysAgainOnTheRulesAlone) {
    const int mission = GetParam();
    startScene(mission);
    ASSERT_NE(GameManager::instance, nullptr);
    game().startTimer();  // as the banner's start does

    // The state alone, from the recorded selection and seed.
    const rules::Replay& recorded = game().recorded();
    EXPECT_EQ(recorded.selection.mission, mission);
    Random random(recorded.seed);
    rules::GameState shadow = rules::start(recorded.selection, random).state;
    std::size_t played = 0;

    const Key keys[] = {Key::Left, Key::Down, Key::Right, Key::Down, Key::Left, Key::Up};
    int moves = 0;
    // The free mode's first obstacle comes (and fires) in the move that makes the level-5
    // rune, and the obstacles are still the scene's: its game is compared up to that move.
    const int obstaclesAt = mission == MissionCode::kVantor ? 5 : 12;
    bool obstaclesCame = false;
    for (int i = 0; i < 400 && !game().board.stop && game().board.over == 0; ++i) {
        // Quick moves in runs of seven, then a pause that closes the combo window; now and
        // then the clocks stop for a while, as a menu stops them.
        const int gap = i % 7 == 6 ? 80 : 5;
        frames(gap, &keys[i % 6]);
        if (i % 50 == 49) {
            game().stopTimer();
            frames(30);
            game().startTimer();
            frames(1);  // the restart is recorded as the next frame's clock takes it
        }
        if (game().state.clearrune >= obstaclesAt) {
            obstaclesCame = true;
            break;
        }
        ++moves;
        played = playRecorded(recorded, played, shadow, random, game().state.nowMs);
        ASSERT_EQ(formatBoard(shadow.board), formatBoard(game().state.board)) << "move " << i;
        ASSERT_EQ(shadow, game().state) << "move " << i;
    }
    EXPECT_GT(moves, 30);
    if (obstaclesCame) return;
    frames(5);
    played = playRecorded(recorded, played, shadow, random, game().state.nowMs);
    EXPECT_EQ(shadow, game().state);
    EXPECT_EQ(shadow.score, game().scoring.score);  // the scene's final score
}

INSTANTIATE_TEST_SUITE_P(ModesWithoutObstacles, GameStateReplay,
                         ::testing::Values(MissionCode::kPractice, MissionCode::kMoveMode,
                                           MissionCode::kTimeMode, MissionCode::kTimeAttack,
                                           MissionCode::kVantor));

}  // namespace
}  // namespace vantor
