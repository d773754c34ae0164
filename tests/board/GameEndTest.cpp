// The result panel's hand-off to the score records, which scenario scripts cannot stand in for:
// a stand-in for the score records holds the best result and counts the records handed to it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/DataController.h"
#include "board/BestScores.h"
#include "board/GameManager.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "platform/GameSetup.h"

namespace vantor {
namespace {

class FakeScoreManager : public Component, public BestScores {
public:
    const char* className() const override { return "ScoreManager"; }
    bool isManager() const override { return true; }
    void awake() override { BestScores::current = this; }
    void onDestroy() override {
        if (BestScores::current == this) BestScores::current = nullptr;
    }
    int bestScore() const override { return highscore; }
    int bestCombo() const override { return 0; }
    int practiceBest() const override { return 0; }
    void keepCombo() override {}
    void keepResult() override { ++saves; }
    void reloadBests() override {}

    int highscore = 0;
    int saves = 0;
};

struct Selection {
    int mission, level, scoreselect;
};

class GameEnd : public ::testing::Test {
protected:
    void TearDown() override {
        engine_.reset();
        DataController::destroyInstance();
        std::filesystem::remove_all(dir_);
    }
    // The Game scene of the selection, with a score manager whose best result is `best`.
    void start(Selection s, int best) {
        dir_ = std::filesystem::temp_directory_path() /
               ("vantor-gameend-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        DataController::destroyInstance();
        DataController::setDataDirectory((dir_ / "data").string());
        GameData& data = DataController::Instance().gameData();
        data.mission = s.mission;
        data.level = s.level;
        data.scoreselect = s.scoreselect;
        EngineConfig config;
        config.assetDir = VANTOR_TEST_ASSETS;
        config.audio = &audio_;
        engine_ = std::make_unique<Engine>(config);
        ASSERT_EQ(installGame(*engine_), "");
        engine_->registerComponent("ScoreManager", [](const nlohmann::json&) {
            return std::make_unique<FakeScoreManager>();
        });
        ASSERT_FALSE(engine_->loadSceneNow("Game").has_value());
        GameObject* holder = SceneLoader::buildObject(
            *engine_->scene(), nlohmann::json::parse(R"({"name": "ScoreManager",
                "components": [{"type": "ScoreManager"}]})"),
            nullptr);
        ASSERT_NE(holder, nullptr);
        engine_->flushAwake();
        scores_ = holder->getComponent<FakeScoreManager>();
        scores_->highscore = best;
        frames(110);  // past the start of play
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_->input().beginFrame();
            engine_->step();
        }
    }
    bool visible(const char* name) {
        GameObject* o = engine_->findAny(name);
        return o && o->activeInHierarchy();
    }
    GameManager& game() { return *GameManager::instance; }

    std::filesystem::path dir_;
    HeadlessAudio audio_;
    std::unique_ptr<Engine> engine_;
    FakeScoreManager* scores_ = nullptr;
};

TEST_F(GameEnd, ATimeAttackClearMarksANewBestTimeUnlessItIsSlower) {
    struct Case {
        int seconds, best;
        bool record;
    };
    for (Case c : {Case{70, 70, true}, Case{71, 70, false}, Case{600, 600, true}}) {
        SCOPED_TRACE(c.seconds);
        start({400, 400, 3}, c.best);
        game().state.playedMs = 1000 * c.seconds;  // the seconds of play are the rules'
        game().TestTA();
        frames(200);  // the game-set panel and the clear sequence
        ASSERT_TRUE(visible("ResultUI"));
        EXPECT_TRUE(visible("Result_Time"));
        EXPECT_EQ(visible("NewHighScore2"), c.record);
        EXPECT_FALSE(visible("NewHighScore"));  // time attack keeps no score record
        EXPECT_EQ(scores_->saves, 1);           // the records decide for themselves
        TearDown();
    }
}

TEST_F(GameEnd, OnlyAClearIsHandedToTheScoreRecords) {
    start({200, 200, 1}, 9000);
    game().scoring.score = 9000;
    game().scoring.clearrune = 8;
    game().ClearChk();
    frames(200);
    EXPECT_TRUE(visible("NewHighScore"));  // equal counts as a new best
    EXPECT_EQ(scores_->saves, 1);
    TearDown();

    start({200, 200, 1}, 0);
    game().GameFailTest();
    frames(10);
    EXPECT_TRUE(visible("FailUI"));
    EXPECT_TRUE(visible("FailPanel5"));  // nothing on the board says why
    EXPECT_FALSE(visible("NewHighScore"));
    EXPECT_EQ(scores_->saves, 0);
}

}  // namespace
}  // namespace vantor
