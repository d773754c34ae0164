// The rules library against the Game scene: a game played through the scene with the keys,
// with the clocks stopped now and then, its inputs recorded with their times; played again on
// the game state alone from the recorded selection and seed, it reaches the same state after
// every move, and the scene's final score. The free mode and campaign levels bring each obstacle
// kind in (countdowns, placements, clouds, binds), the bind's level also with moves made while
// the runes still slide. The tutorial brings its pages and demonstrations.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "app/DataController.h"
#include "board/BoardNotation.h"
#include "board/GameManager.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Widgets.h"
#include "platform/GameSetup.h"
#include "rules/GameState.h"
#include "rules/MissionCodes.h"
#include "rules/ModeRules.h"
#include "rules/Replay.h"
#include "rules/ReplayCheck.h"

namespace vantor {
namespace {

struct ReplayCase {
    const char* name;
    int mission;
    int level;
    int gap;  // frames between moves; 0: quick runs of seven, then a pause
    bool tutorial = false;
};

class GameStateReplay : public ::testing::TestWithParam<ReplayCase> {
protected:
    void TearDown() override {
        engine_.reset();
        DataController::destroyInstance();
        std::filesystem::remove_all(dir_);
    }
    void startScene(int mission, int level, bool tutorial = false) {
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
        data.tutorial = tutorial ? 1 : 0;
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
    const ReplayCase& c = GetParam();
    startScene(c.mission, c.level, c.tutorial);
    ASSERT_NE(GameManager::instance, nullptr);
    game().startTimer();  // as the banner's start does

    // The state alone, from the recorded selection and seed.
    const rules::Replay& recorded = game().recorded();
    EXPECT_EQ(recorded.selection.mission, c.mission);
    EXPECT_EQ(recorded.selection.tutorial, c.tutorial);
    Random random(recorded.seed);
    rules::GameState shadow = rules::start(recorded.selection, random).state;
    std::size_t played = 0;

    const Key keys[] = {Key::Left, Key::Down, Key::Right, Key::Down, Key::Left, Key::Up};
    int moves = 0;
    std::array<bool, 5> fired{};
    for (int i = 0; i < 400 && !game().board.stop && game().board.over == 0; ++i) {
        // Quick moves in runs of seven, then a pause that closes the combo window; now and
        // then the clocks stop for a while, as a menu stops them.
        const int gap = c.gap > 0 ? c.gap : (i % 7 == 6 ? 80 : 5);
        frames(gap, &keys[i % 6]);
        if (i % 50 == 49) {
            game().stopTimer();
            frames(30);
            game().startTimer();
            frames(1);  // the restart is recorded as the next frame's clock takes it
        }
        ++moves;
        played = playRecorded(recorded, played, shadow, random, game().state.nowMs);
        ASSERT_EQ(formatBoard(shadow.board), formatBoard(game().state.board)) << "move " << i;
        ASSERT_EQ(shadow, game().state) << "move " << i;
        for (ObstacleKind kind : kObstacleKinds)
            fired[indexOf(kind)] |= shadow.obstacles.on(kind);
    }
    EXPECT_GT(moves, 30);
    if (c.tutorial) {
        // Its pages and demonstrations came, on the state as in the scene.
        EXPECT_GE(shadow.tutorial.tuto, 5);
    }
    frames(5);
    played = playRecorded(recorded, played, shadow, random, game().state.nowMs);
    EXPECT_EQ(shadow, game().state);
    EXPECT_EQ(shadow.score, game().scoring.score);  // the scene's final score
    // A campaign level's first kind came on (at rune 3 at the latest), so it fired.
    const std::vector<ObstacleKind> kinds =
        rules::campaignObstaclesOn(c.mission, c.level, BoardModel::kTopLevel);
    if (!kinds.empty()) {
        EXPECT_TRUE(fired[indexOf(kinds.front())]) << c.name;
    }
}

// A time-limited game played through the scene to its end: its recording, with the score the
// player saw and the clock at the end, passes the server's check and plays to that score.
TEST_F(GameStateReplay, AGamePlayedToItsEndPassesTheServersCheck) {
    startScene(MissionCode::kTimeMode, 0);
    ASSERT_NE(GameManager::instance, nullptr);
    game().startTimer();
    const Key keys[] = {Key::Left, Key::Down, Key::Right, Key::Down, Key::Left, Key::Up};
    for (int i = 0; i < 4000 && !game().state.over; ++i)
        frames(i % 7 == 6 ? 80 : 5, &keys[i % 6]);
    ASSERT_TRUE(game().state.over);  // stuck, or out of time

    rules::Replay replay = game().recorded();
    replay.claimedScore = game().state.score;
    replay.endMs = game().state.nowMs;
    const rules::ReplayVerdict verdict = rules::playReplay(replay);
    EXPECT_EQ(verdict.check, rules::ReplayCheck::Passed) << verdict.message;
    EXPECT_EQ(verdict.state.score, game().scoring.score);
    EXPECT_EQ(verdict.state.board, game().state.board);
}

// A ranked game's board takes no swipe under the start banner (the clocks stand), neither the
// keys nor a drag; once Start is pressed it plays, and the game played that way, to its end,
// passes the server's check.
TEST_F(GameStateReplay, ATimeAttackTakesSwipesOnlyFromStartAndPassesTheServersCheck) {
    startScene(MissionCode::kTimeAttack, MissionCode::kTimeAttack);
    ASSERT_NE(GameManager::instance, nullptr);
    ASSERT_TRUE(game().state.paused);
    const rules::GameState waiting = game().state;
    for (Key key : {Key::Left, Key::Down, Key::Right, Key::Up})
        frames(5, &key);
    const Vec2 from{270, 336};  // the board, clear of the banner's controls
    const Vec2 drag[] = {from, from + Vec2{-50, 0}, from + Vec2{-100, 0}, from + Vec2{-150, 0}};
    for (std::size_t i = 0; i < std::size(drag); ++i) {
        engine_->input().beginFrame();
        if (i == 0) engine_->input().mousePressed(drag[i]);
        engine_->input().mouseMoved(drag[i]);
        if (i + 1 == std::size(drag)) engine_->input().mouseReleased(drag[i]);
        engine_->step();
    }
    frames(5);
    EXPECT_EQ(formatBoard(game().state.board), formatBoard(waiting.board));
    EXPECT_EQ(game().state.moves, 0);
    EXPECT_TRUE(game().recorded().inputs.empty());

    for (const char* control : {"MissionOk", "gameUIOk", "tipNext", "StartBtn"}) {
        GameObject* o = engine_->findAny(control);
        auto* button = o ? o->getComponent<Button>() : nullptr;
        ASSERT_TRUE(button && o->activeInHierarchy() && button->click()) << control;
        frames(1);
    }
    ASSERT_FALSE(game().state.paused);
    const Key keys[] = {Key::Left, Key::Down, Key::Right, Key::Down, Key::Left, Key::Up};
    frames(5, &keys[0]);
    EXPECT_EQ(game().state.moves, 1);
    for (int i = 1; i < 4000 && !game().state.over; ++i)
        frames(i % 7 == 6 ? 80 : 5, &keys[i % 6]);
    ASSERT_TRUE(game().state.over);

    rules::Replay replay = game().recorded();
    replay.claimedScore = game().state.score;
    replay.endMs = game().state.nowMs;
    const rules::ReplayVerdict verdict = rules::playReplay(replay);
    EXPECT_EQ(verdict.check, rules::ReplayCheck::Passed) << verdict.message;
    EXPECT_EQ(verdict.state.board, game().state.board);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GameStateReplay,
    ::testing::Values(ReplayCase{"practice", MissionCode::kPractice, 0, 0},
                      ReplayCase{"moves", MissionCode::kMoveMode, 0, 0},
                      ReplayCase{"time", MissionCode::kTimeMode, 0, 0},
                      ReplayCase{"time_attack", MissionCode::kTimeAttack, 0, 0},
                      ReplayCase{"vantor", MissionCode::kVantor, 0, 0},
                      ReplayCase{"clouds", 1, 1, 15}, ReplayCase{"black", 1, 2, 15},
                      ReplayCase{"xblock", 1, 3, 15}, ReplayCase{"bind", 1, 4, 15},
                      ReplayCase{"bind_while_sliding", 1, 4, 7},
                      ReplayCase{"obstruction", 1, 5, 15}, ReplayCase{"four_kinds", 6, 1, 0},
                      ReplayCase{"tutorial", MissionCode::kPractice, 0, 0, true}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vantor
