// AchieveManager against a backend that the test plays: a claim records its flag before it
// pays, a refused ruby credit or magic-set grant is asked again until it goes through (also
// after the menu is left and the game started again, from the save), an owed reward goes only
// to the account that claimed it, and only a Google Play Games player's claim reaches the
// platform.

#include "progression/AchieveManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <regex>
#include <thread>
#include <tuple>

#include "app/DataController.h"
#include "economy/RubyManager.h"
#include "engine/Log.h"
#include "online/LoginCredentials.h"
#include "online/OnlineComponents.h"
#include "tests/online/BackendFixture.h"

namespace vantor {
namespace {

constexpr const char* kScreen = R"({"objects": [
  {"name": "Shell", "components": [{"type": "ChangeScene"}]},
  {"name": "StartBlack", "active": false},
  {"name": "fadeout", "active": false},
  {"name": "Login", "components": [{"type": "LoginManager"}]},
  {"name": "Google", "components": [{"type": "GoogleManager"}]},
  {"name": "Rubies", "components": [{"type": "RubyManager"}]},
  {"name": "Achievements", "components": [{"type": "AchieveManager"}]},
  {"name": "ErrorUI", "active": false},
  {"name": "waitUI", "active": false},
  {"name": "Chk", "active": false},
  {"name": "Mission1", "components": [{"type": "Slider"}], "children": [
    {"name": "Mission1Txt", "components": [{"type": "Text"}]}]},
  {"name": "Mission1Btn", "active": false, "components": [{"type": "Button"}]},
  {"name": "Mission1Chk", "active": false},
  {"name": "BestComboBtn", "active": false, "components": [{"type": "Button"}]},
  {"name": "BestComboChk", "active": false},
  {"name": "ChoboGamerBtn", "active": false, "components": [{"type": "Button"}]},
  {"name": "ChoboGamerChk", "active": false},
  {"name": "RewardUI", "active": false, "children": [
    {"name": "Reward1", "active": false}, {"name": "Reward2", "active": false},
    {"name": "Reward3", "active": false}]}
]})";

constexpr const char* kOk = R"({"code":200,"status":"OK","data":{}})";
constexpr const char* kGranted =
    R"({"code":200,"status":"OK","data":{"VirtualCurrency":"RB","BalanceChange":20,"Balance":50}})";
constexpr const char* kRefused =
    R"({"code":401,"status":"Unauthorized","error":"NotAuthenticated","errorCode":1074,
        "errorMessage":"refused"})";

// Replies by call name, in turn (the last one stays), status 0 for none at all; every request
// is recorded.
class ScriptedServer : public HttpClient {
public:
    ~ScriptedServer() override { finishStartedRequests(); }
    HttpResult perform(const HttpRequest& request) override {
        const std::string call = testing::callName(request);
        std::lock_guard lock(mutex);
        requests.push_back(call + " " + request.body);
        for (const auto& [name, value] : request.headers) {
            if (name == "X-Request-Id") requestIds[call].push_back(value);
        }
        auto& queue = replies[call];
        if (queue.empty()) return {"no reply scripted", {}};
        const auto [status, body] = queue.front();
        if (queue.size() > 1) queue.pop_front();
        if (status == 0) return {body, {}};  // no reply: `body` says why
        return {"", {status, {}, body}};
    }
    int count(const std::string& prefix) {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& r : requests)
            n += r.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::mutex mutex;
    std::map<std::string, std::deque<std::pair<int, std::string>>> replies;
    std::vector<std::string> requests;
    std::map<std::string, std::vector<std::string>> requestIds;  // by call, in order
};

struct AchieveManagerTest : testing::BackendTest<ScriptedServer> {
    void SetUp() override {
        registerOnline(*fx.engine);
        registerRubyManager(*fx.engine);
        registerAchieveManager(*fx.engine);
        connect(std::chrono::milliseconds(2000));
        scriptSignIns();
        google->authenticated = true;
        fx.writeScene("achievements", kScreen);
        server.replies["LoginWithEmailAddress"] = {
            {200, R"({"code":200,"status":"OK","data":{"SessionTicket":"T","PlayFabId":"P"}})"}};
        server.replies["GetPlayerProfile"] = {{200, kOk}};
        server.replies["GetUserData"] = {
            {200, R"({"code":200,"status":"OK","data":{"Data":{"mission1":{"Value":"0"}}}})"}};
        server.replies["UpdateUserData"] = {{200, kOk}};
        server.replies["AddUserVirtualCurrency"] = {{200, kGranted}};
        server.replies["GetUserInventory"] = {
            {200,
             R"({"code":200,"status":"OK","data":{"VirtualCurrency":{"RB":50},"Inventory":[]}})"}};
        server.replies["GetCatalogItems"] = {{200, kOk}};
        client->call("LoginWithEmailAddress", {{"Email", "a@b.c"}, {"Password", "pw"}}, {}, {});
        settle();
        ASSERT_TRUE(client->IsClientLoggedIn());
        Log::clearHistory();
    }
    // Opens the screen for an account of `kind` with mission 1 reached and unclaimed.
    AchieveManager& openWithMissionOneReached(int kind) {
        DataController::Instance().gameData().login = kind;
        fx.open("achievements");
        settle();
        fx.frames(10);  // the check after the load
        EXPECT_EQ(fx.engine->getField("AchieveManager", "loadchk"), "1");
        EXPECT_FALSE(visible("StartBlack"));  // the check revealed the screen
        EXPECT_TRUE(fx.engine->setField("AchieveManager", "mission1", "10"));
        AchieveManager::instance->UIChk();
        EXPECT_TRUE(visible("Mission1Btn"));
        EXPECT_TRUE(visible("Chk"));
        return *AchieveManager::instance;
    }
    bool visible(const char* name) { return fx.engine->findAny(name)->activeSelf(); }
    // The owed entries as saved, without their request ids (random, "#9c1e07...").
    std::string savedOwed() {
        return std::regex_replace(fx.record().owedRubies, std::regex("#[0-9a-zA-Z_]+"), "");
    }
    // Frames of one credit retry period, and `extra` more, then the replies they brought.
    void passRetryPeriod(int extra = 10) {
        fx.frames(kRetryFrames + extra);
        settle();
    }
    // Opens the screen and lets `frames` frames pass (the check after the load: 10), with the
    // replies they brought.
    void openScreen(int frames = 10) {
        fx.open("achievements");
        settle();
        fx.frames(frames);
        settle();
    }
    static constexpr int kRetryFrames = static_cast<int>(AchieveManager::kCreditRetrySeconds * 50);
};

TEST_F(AchieveManagerTest, AFailedFlagWritePaysNothingAndLeavesTheGoalClaimable) {
    server.replies["UpdateUserData"] = {{401, kRefused}};
    AchieveManager& achieve = openWithMissionOneReached(kGuestLogin);
    achieve.Claim(achievements::kMission1);
    achieve.Claim(achievements::kMission1);  // pending: does nothing
    settle();
    EXPECT_EQ(server.count("UpdateUserData"), 1);
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 0);
    EXPECT_EQ(achieve.flag(achievements::kMission1), 0);
    EXPECT_TRUE(visible("ErrorUI"));
    EXPECT_FALSE(visible("RewardUI"));
    EXPECT_TRUE(visible("Mission1Btn"));
    EXPECT_FALSE(visible("Mission1Chk"));
    EXPECT_FALSE(achieve.claimPending(achievements::kMission1));
}

TEST_F(AchieveManagerTest, ARefusedCreditIsAskedAgainUntilItGoesThroughAndTheFlagOnce) {
    server.replies["AddUserVirtualCurrency"] = {{401, kRefused}, {401, kRefused}, {200, kGranted}};
    AchieveManager& achieve = openWithMissionOneReached(kGuestLogin);
    achieve.Claim(achievements::kMission1);
    settle();
    EXPECT_EQ(server.count("UpdateUserData {\"Data\":{\"mission1\":\"1\"}}"), 1);
    EXPECT_EQ(achieve.flag(achievements::kMission1), 1);
    EXPECT_TRUE(visible("Mission1Chk"));
    EXPECT_FALSE(visible("Mission1Btn"));
    EXPECT_TRUE(visible("RewardUI"));
    EXPECT_TRUE(visible("Reward1"));
    EXPECT_FALSE(visible("Reward3"));
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 1);
    EXPECT_TRUE(visible("ErrorUI"));
    for (int attempt = 2; attempt <= 3; ++attempt) {
        passRetryPeriod(1);
        EXPECT_EQ(server.count("AddUserVirtualCurrency"), attempt);
    }
    // Credited now: no more attempts, and the flag was written only once.
    fx.frames(kRetryFrames * 2);
    settle();
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 3);
    EXPECT_EQ(server.count("UpdateUserData"), 1);
    EXPECT_EQ(RubyManager::instance->totalRuby(), 50);
}

constexpr const char* kMissionOneClaimed =
    R"({"code":200,"status":"OK","data":{"Data":{"mission1":{"Value":"1"}}}})";

// The credit's reply is lost after the backend applied it: every retry, also after the game
// is closed, carries the id of the first try, so the backend applies it once.
TEST_F(AchieveManagerTest, ACreditIsAskedAgainUnderTheRequestIdOfItsFirstTry) {
    server.replies["AddUserVirtualCurrency"] = {{0, "connection reset after the credit"}};
    AchieveManager& achieve = openWithMissionOneReached(kGuestLogin);
    achieve.Claim(achievements::kMission1);
    settle();
    passRetryPeriod(1);
    const std::string saved = fx.record().owedRubies;
    ASSERT_EQ(saved.rfind("mission1@P#", 0), 0u) << saved;

    fx.engine->loadSceneNow("__none__");
    DataController::destroyInstance();
    ASSERT_EQ(fx.record().owedRubies, saved);
    server.replies["GetUserData"] = {{200, kMissionOneClaimed}};
    server.replies["AddUserVirtualCurrency"] = {{200, kGranted}};
    openScreen();
    EXPECT_EQ(savedOwed(), "");
    std::lock_guard lock(server.mutex);
    const std::vector<std::string>& ids = server.requestIds["AddUserVirtualCurrency"];
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], saved.substr(saved.find('#') + 1) + ".0");
    EXPECT_EQ(ids[1], ids[0]);
    EXPECT_EQ(ids[2], ids[0]);
}

TEST_F(AchieveManagerTest, ACreditRefusedUntilTheGameClosedIsPaidOnceAtTheNextStart) {
    server.replies["AddUserVirtualCurrency"] = {{401, kRefused}};
    AchieveManager& achieve = openWithMissionOneReached(kGuestLogin);
    achieve.Claim(achievements::kMission1);
    settle();
    ASSERT_EQ(server.count("AddUserVirtualCurrency"), 1);
    EXPECT_EQ(savedOwed(), "mission1@P");

    // The game closes before a retry; the next start reads the debt from the save file.
    fx.engine->loadSceneNow("__none__");
    DataController::destroyInstance();
    ASSERT_EQ(savedOwed(), "mission1@P");
    server.replies["GetUserData"] = {{200, kMissionOneClaimed}};
    server.replies["AddUserVirtualCurrency"] = {{200, kGranted}};
    openScreen();
    EXPECT_EQ(server.count("AddUserVirtualCurrency {\"Amount\":20,\"VirtualCurrency\":\"RB\"}"), 2);
    EXPECT_EQ(savedOwed(), "");
    DataController::destroyInstance();
    EXPECT_EQ(savedOwed(), "");  // cleared in the file too

    // Paid: the next visits ask for nothing, and the flag was written once.
    for (int visit = 0; visit < 2; ++visit) {
        openScreen(kRetryFrames + 10);
    }
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 2);
    EXPECT_EQ(server.count("UpdateUserData"), 1);
}

// The server stored the flag but its reply was lost: the reward is neither paid at once nor
// dropped; the next menu reads the flag back and pays it, once.
TEST_F(AchieveManagerTest, AClaimWhoseFlagReplyIsLostIsPaidOnceTheFlagIsReadBack) {
    server.replies["UpdateUserData"] = {{0, "connection reset after the write"}};
    AchieveManager& achieve = openWithMissionOneReached(kGuestLogin);
    achieve.Claim(achievements::kMission1);
    settle();
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 0);
    EXPECT_TRUE(visible("ErrorUI"));
    EXPECT_TRUE(visible("Mission1Btn"));
    EXPECT_EQ(savedOwed(), "mission1@P?");

    server.replies["GetUserData"] = {{200, kMissionOneClaimed}};
    fx.engine->loadSceneNow("__none__");
    openScreen();
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 1);
    EXPECT_EQ(savedOwed(), "");
    openScreen(kRetryFrames + 10);
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 1);
}

// Claimed again in the same menu after the lost reply: one claim, paid once.
TEST_F(AchieveManagerTest, AClaimMadeAgainAfterAFailedFlagWriteIsPaidOnce) {
    server.replies["UpdateUserData"] = {{0, "connection reset after the write"}, {200, kOk}};
    AchieveManager& achieve = openWithMissionOneReached(kGuestLogin);
    achieve.Claim(achievements::kMission1);
    settle();
    ASSERT_TRUE(visible("Mission1Btn"));
    achieve.Claim(achievements::kMission1);
    settle();
    EXPECT_EQ(server.count("UpdateUserData"), 2);
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 1);
    EXPECT_TRUE(visible("Mission1Chk"));
    EXPECT_EQ(savedOwed(), "");
    openScreen(kRetryFrames + 10);
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 1);
}

TEST_F(AchieveManagerTest, ACreditThatAnswersAfterTheMenuWasLeftIsNotAskedForAgain) {
    AchieveManager& achieve = openWithMissionOneReached(kGuestLogin);
    achieve.Claim(achievements::kMission1);
    // Up to the flag's answer, which sends the credit; the menu goes before its answer.
    const auto end = std::chrono::steady_clock::now() + testing::kReplyPatience;
    while (savedOwed() != "mission1@P" && std::chrono::steady_clock::now() < end) {
        client->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(savedOwed(), "mission1@P");
    fx.engine->loadSceneNow("__none__");
    settle();
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 1);
    EXPECT_EQ(savedOwed(), "");

    server.replies["GetUserData"] = {{200, kMissionOneClaimed}};
    openScreen();
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 1);
}

TEST_F(AchieveManagerTest, AClaimCutOffBeforeItsFlagAnsweredIsJudgedByTheFlag) {
    // Saves an earlier run left with the flag write unanswered: the backend's flag decides.
    const std::pair<const char*, int> cases[] = {
        {R"({"code":200,"status":"OK","data":{"Data":{"mission1":{"Value":"0"}}}})", 0},
        {kMissionOneClaimed, 1},
    };
    for (const auto& [flags, credits] : cases) {
        server.requests.clear();
        fx.record().owedRubies = "mission1?";
        server.replies["GetUserData"] = {{200, flags}};
        openScreen();
        EXPECT_EQ(server.count("AddUserVirtualCurrency"), credits) << flags;
        EXPECT_EQ(savedOwed(), "") << flags;
    }
}

// Signs in again as the account with player id `player`, whose flags are `flags`.
void signInAs(AchieveManagerTest& t, const std::string& player, const char* flags) {
    t.fx.engine->loadSceneNow("__none__");
    t.server.replies["LoginWithEmailAddress"] = {
        {200, R"({"code":200,"status":"OK","data":{"SessionTicket":"T2","PlayFabId":")" + player +
                  R"("}})"}};
    t.server.replies["GetUserData"] = {{200, flags}};
    t.client->call("LoginWithEmailAddress", {{"Email", "x@b.c"}, {"Password", "pw"}}, {}, {});
    t.settle();
    ASSERT_EQ(t.client->signedInPlayerId(), player);
}

TEST_F(AchieveManagerTest, AnotherAccountsOwedRubiesAreNeitherPaidHereNorTouched) {
    // Q claimed mission 1 on this device and is owed; P, signed in now, claims it too.
    fx.record().owedRubies = "mission1@Q";
    AchieveManager& achieve = openWithMissionOneReached(kGuestLogin);
    achieve.Claim(achievements::kMission1);
    settle();
    passRetryPeriod();
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 1);  // P's own claim, once
    EXPECT_EQ(savedOwed(), "mission1@Q");

    // P's later visits pay Q's entry neither, though P's flag says claimed.
    server.replies["GetUserData"] = {{200, kMissionOneClaimed}};
    openScreen();
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 1);
    EXPECT_EQ(savedOwed(), "mission1@Q");

    // Q signs in: paid once.
    signInAs(*this, "Q", kMissionOneClaimed);
    openScreen();
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 2);
    EXPECT_EQ(savedOwed(), "");
}

TEST_F(AchieveManagerTest, NobodySignedInIsPaidNothingAndTheEntryWaits) {
    server.replies["UpdateUserData"] = {{200, kOk}};
    AchieveManager& achieve = openWithMissionOneReached(kGuestLogin);
    achieve.Claim(achievements::kMission1);
    client->ForgetAllCredentials();  // signed out while the flag write is on its way
    settle();
    passRetryPeriod();
    EXPECT_EQ(server.count("AddUserVirtualCurrency"), 0);
    EXPECT_EQ(savedOwed(), "mission1@P");
}

TEST_F(AchieveManagerTest, ASaveFromBeforeAccountIdsIsPaidToTheAccountThatClaimedTheGoal) {
    // An owed entry without an id: the signed-in account takes it when its flag says claimed.
    const std::tuple<const char*, int, const char*> cases[] = {
        {kMissionOneClaimed, 1, ""},
        {R"({"code":200,"status":"OK","data":{"Data":{"mission1":{"Value":"0"}}}})", 0, "mission1"},
    };
    for (const auto& [flags, credits, after] : cases) {
        server.requests.clear();
        fx.record().owedRubies = "mission1";
        server.replies["GetUserData"] = {{200, flags}};
        openScreen();
        EXPECT_EQ(server.count("AddUserVirtualCurrency"), credits) << flags;
        EXPECT_EQ(savedOwed(), after) << flags;
    }
}

std::string freeGrant(int item) {
    return "PurchaseItem {\"CatalogVersion\":\"Magic\",\"ItemId\":\"magic" + std::to_string(item) +
           "\",\"Price\":0";
}

TEST_F(AchieveManagerTest, AMagicSetCutOffByAClosedGameIsGivenOnFromTheSaveOnce) {
    // Three items are given, the fourth is refused, and the game closes.
    server.replies["PurchaseItem"] = {{200, kOk}, {200, kOk}, {200, kOk}, {401, kRefused}};
    openWithMissionOneReached(kGuestLogin);
    ASSERT_TRUE(fx.engine->setField("AchieveManager", "choboGamer", "3"));
    AchieveManager::instance->UIChk();
    AchieveManager::instance->Claim(achievements::kChoboGamer);
    settle();
    EXPECT_EQ(AchieveManager::instance->flag(achievements::kChoboGamer), 1);
    EXPECT_TRUE(visible("Reward2"));
    EXPECT_TRUE(visible("ErrorUI"));
    for (int item = 1; item <= 4; ++item)
        EXPECT_EQ(server.count(freeGrant(item)), 1) << item;
    EXPECT_EQ(server.count(freeGrant(5)), 0);
    EXPECT_EQ(savedOwed(), "chobochk+3@P");

    fx.engine->loadSceneNow("__none__");
    DataController::destroyInstance();
    ASSERT_EQ(savedOwed(), "chobochk+3@P");
    server.replies["GetUserData"] = {
        {200, R"({"code":200,"status":"OK","data":{"Data":{"chobochk":{"Value":"1"}}}})"}};
    server.replies["PurchaseItem"] = {{200, kOk}};
    openScreen();
    // Each item asked for until the backend took it, and never again after.
    for (int item = 1; item <= 3; ++item)
        EXPECT_EQ(server.count(freeGrant(item)), 1) << item;
    EXPECT_EQ(server.count(freeGrant(4)), 2);
    for (int item = 5; item <= 8; ++item)
        EXPECT_EQ(server.count(freeGrant(item)), 1) << item;
    EXPECT_EQ(savedOwed(), "");
    EXPECT_NE(Log::history().find("모든마법증정"), std::string::npos);

    openScreen(kRetryFrames + 10);
    EXPECT_EQ(server.count("PurchaseItem"), 9);
    EXPECT_EQ(server.count("UpdateUserData"), 1);
}

TEST_F(AchieveManagerTest, OnlyAGooglePlayGamesClaimReachesThePlatform) {
    for (int kind : {kGuestLogin, kFacebookLogin, kGoogleLogin}) {
        google->calls.clear();
        AchieveManager& achieve = openWithMissionOneReached(kind);
        achieve.Claim(achievements::kMission1);
        settle();
        ASSERT_EQ(achieve.flag(achievements::kMission1), 1) << kind;
        int progressCalls = 0;
        for (const auto& c : google->calls)
            progressCalls += c.rfind("progress", 0) == 0 ? 1 : 0;
        EXPECT_EQ(progressCalls, kind == kGoogleLogin ? 1 : 0) << kind;
    }
}

TEST_F(AchieveManagerTest, AFailedLoadStillRevealsTheMenuAndFillsNothing) {
    server.replies["GetUserData"] = {{401, kRefused}};
    fx.open("achievements");
    settle();
    fx.frames(10);
    EXPECT_EQ(fx.engine->getField("AchieveManager", "loadchk"), "0");
    EXPECT_FALSE(visible("StartBlack"));
    EXPECT_TRUE(visible("fadeout"));
    EXPECT_NE(Log::history().find("데이터 불러오기 실패"), std::string::npos);
    EXPECT_EQ(Log::history().find("업적체크완료"), std::string::npos);
}

}  // namespace
}  // namespace vantor
