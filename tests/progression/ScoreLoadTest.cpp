// The load at the start of the board scene against a backend the test plays: the board comes
// into view when the records are in, and also when a load call fails (it would stay black).

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>

#include "app/ChangeScene.h"
#include "app/DataController.h"
#include "progression/GameSelectManager.h"
#include "progression/ScoreManager.h"
#include "tests/online/BackendFixture.h"

namespace vantor {
namespace {

constexpr const char* kBoard = R"({"objects": [
  {"name": "Shell", "components": [{"type": "ChangeScene"}]},
  {"name": "Scores", "components": [{"type": "ScoreManager"}]},
  {"name": "StartBlack", "active": true},
  {"name": "fadeout", "active": false},
  {"name": "HighScoreTxt", "components": [{"type": "Text"}]}
]})";

constexpr const char* kFailure =
    R"({"code":500,"status":"InternalServerError","error":"InternalError","errorCode":1000,
        "errorMessage":"the store is down"})";
constexpr const char* kPlayerData =
    R"({"code":200,"status":"OK","data":{"Data":{"practice":{"Value":"3200"},
        "rankscore":{"Value":"535"},"vantorscore":{"Value":"70"}}}})";
constexpr const char* kStatistics =
    R"({"code":200,"status":"OK","data":{"Statistics":[{"StatisticName":"TimeAttack","Value":535}]}})";

// Fixed replies by call name.
class FixedReplies : public HttpClient {
public:
    ~FixedReplies() override { finishStartedRequests(); }
    HttpResult perform(const HttpRequest& request) override {
        const std::string call = testing::callName(request);
        std::lock_guard lock(mutex);
        calls.push_back(call);
        return {"", {200, {}, replies[call]}};
    }
    std::mutex mutex;
    std::map<std::string, std::string> replies;
    std::vector<std::string> calls;
};

struct ScoreLoadAtStart : testing::BackendTest<FixedReplies> {
    void SetUp() override {
        registerProgression(*fx.engine);
        connect(std::chrono::milliseconds(500));
        fx.writeScene("Game", kBoard);
        fx.record().mission = 100;
        fx.record().level = 100;
    }
    bool revealed() { return !fx.engine->findAny("StartBlack")->activeSelf(); }
    // Starts the board as the login manager would for a signed-in player, then runs frames
    // until it is revealed or two seconds of real time have passed; the frames that ran.
    int startAndWait() {
        if (auto error = fx.engine->loadSceneNow("Game")) throw std::runtime_error(*error);
        ScoreManager::instance->ScoreLoad();
        return framesUntil([this] { return revealed(); });
    }
};

TEST_F(ScoreLoadAtStart, RevealsTheBoardWhenTheRecordsAreInOrWhenALoadCallFails) {
    struct Case {
        const char* what;
        int login;
        const char* playerData;
        const char* statistics;
        int scoreload;
        int practicescore, rankscore;
    };
    const Case cases[] = {
        {"guest, all loaded", 1, kPlayerData, "", 2, 3200, 535},
        {"linked, all loaded", 2, kPlayerData, kStatistics, 2, 3200, 535},
        {"player data fails", 1, kFailure, "", 0, 0, 0},
        {"statistics fail", 2, kPlayerData, kFailure, 1, 3200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.replies["GetUserData"] = c.playerData;
        server.replies["GetPlayerStatistics"] = c.statistics;
        fx.record().login = c.login;
        const int frames = startAndWait();
        ASSERT_TRUE(revealed());
        // Never before the check's short wait.
        EXPECT_GE(frames, static_cast<int>(ScoreManager::kCheckSeconds / 0.02));
        EXPECT_TRUE(fx.engine->findAny("fadeout")->activeSelf());
        const ScoreManager& scores = *ScoreManager::instance;
        EXPECT_EQ(scores.scoreload, c.scoreload);
        EXPECT_EQ(scores.records.practicescore, c.practicescore);
        EXPECT_EQ(scores.records.rankscore, c.rankscore);
        EXPECT_EQ(scores.highscore, c.practicescore);
    }
}

}  // namespace
}  // namespace vantor

namespace vantor {
namespace {

// Unsent records live in the encrypted save record: a plain file in the data directory, as an
// earlier build kept them or as anyone can write one, is not read, and a load sends nothing.
TEST_F(ScoreLoadAtStart, AHandWrittenUnsentFileChangesNothingOnTheServer) {
    std::ofstream(DataController::dataDirectory() + "/UnsentScores.json")
        << R"([{"kind":"statistic","name":"Vantor","value":999999},)"
        << R"({"kind":"data","name":"practice","value":999999}])";
    server.replies["GetUserData"] = kPlayerData;
    server.replies["GetPlayerStatistics"] = kStatistics;
    for (int login : {1, 2}) {
        fx.record().login = login;
        startAndWait();
        settle();
        std::lock_guard lock(server.mutex);
        for (const std::string& call : server.calls) {
            EXPECT_NE(call, "UpdatePlayerStatistics");
            EXPECT_NE(call, "UpdateUserData");
        }
    }
    EXPECT_EQ(fx.record().unsentScores, "");
}

}  // namespace
}  // namespace vantor
