// The login flow against a backend that the test plays: a server that never answers, and one
// whose replies are fixed, to see what the record keeps and what the log never shows.

#include "online/LoginManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "app/LocalizedText.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "online/OnlineComponents.h"
#include "tests/online/BackendFixture.h"

namespace vantor {
namespace {

// A title in miniature: the manager and the panels the guest and linked flows touch.
constexpr const char* kTitle = R"({"objects": [
  {"name": "Login", "components": [{"type": "LoginManager"}]},
  {"name": "ConnectUI", "active": false},
  {"name": "LoginUI", "active": false, "children": [
    {"name": "inputEmail", "components": [{"type": "InputField"}, {"type": "Text"}]},
    {"name": "inputPass", "components": [{"type": "InputField", "password": true}, {"type": "Text"}]}]},
  {"name": "NickNameUI", "active": false, "children": [
    {"name": "inputDisplay", "components": [{"type": "InputField"}, {"type": "Text"}]}]},
  {"name": "NickErrorUI", "active": false},
  {"name": "waitUI", "active": false},
  {"name": "ErrorUI", "active": false},
  {"name": "connectState", "active": false},
  {"name": "CHK", "active": false},
  {"name": "leaderboardPanel", "active": false, "children": [
    {"name": "listingContainer"},
    {"name": "rankingEmpty", "active": false,
     "components": [{"type": "Text"}, {"type": "LocalizedText", "key": "rank_empty"}]}]}
]})";

// Replies by call name, the queued ones first, in turn; a call without a reply (or with an
// empty one) never answers (until the client's timeout).
class ScriptedServer : public HttpClient {
public:
    ~ScriptedServer() override { finishStartedRequests(); }
    HttpResult perform(const HttpRequest& request) override {
        const std::string call = testing::callName(request);
        std::string body;
        {
            std::lock_guard lock(mutex);
            requests.push_back(call + " " + request.body);
            auto reply = replies.find(call);
            if (reply != replies.end()) body = reply->second;
            if (auto& queue = queued[call]; !queue.empty()) {
                body = queue.front();
                queue.pop_front();
            }
        }
        if (body.empty()) {
            std::this_thread::sleep_for(request.timeout);
            return {"Operation timed out", {}};
        }
        return {"", {200, {}, body}};
    }
    // The values of `field` in the requests of `call`, in order.
    std::vector<std::string> sent(const std::string& call, const char* field) {
        std::lock_guard lock(mutex);
        std::vector<std::string> values;
        for (const std::string& r : requests) {
            if (r.rfind(call + " ", 0) != 0) continue;
            values.push_back(nlohmann::json::parse(r.substr(call.size() + 1)).value(field, ""));
        }
        return values;
    }
    std::mutex mutex;
    std::map<std::string, std::string> replies;
    std::map<std::string, std::deque<std::string>> queued;
    std::vector<std::string> requests;
};

constexpr const char* kEmailTaken =
    R"({"code":400,"status":"BadRequest","error":"EmailAddressNotAvailable","errorCode":1006})";
constexpr const char* kUsernameTaken =
    R"({"code":400,"status":"BadRequest","error":"UsernameNotAvailable","errorCode":1009})";
constexpr const char* kRegistered =
    R"({"code":200,"status":"OK","data":{"PlayFabId":"A1","SessionTicket":"ticket-1"}})";

struct LoginFlow : testing::BackendTest<ScriptedServer> {
    void SetUp() override {
        registerOnline(*fx.engine);
        connect(std::chrono::milliseconds(150));
        scriptSignIns();
        fx.writeScene("title", kTitle);
        // The reachability probe of every scene start gets an answer.
        server.replies["GetPlayerProfile"] =
            R"({"code":401,"status":"Unauthorized","error":"NotAuthenticated","errorCode":1074})";
        Log::clearHistory();
    }
    bool visible(const char* name) { return fx.engine->findAny(name)->activeInHierarchy(); }
    LoginManager& manager() { return *LoginManager::instance; }
    // A guest's first registration that gets no reply (the client's timeout), then the start
    // button again, until a guest is kept.
    void loseTheFirstRegistration() {
        fx.open("title");
        manager().GuestSelect();
        framesUntil([&] { return visible("ErrorUI"); });
        ASSERT_TRUE(visible("ErrorUI"));
    }
    void startAgain() {
        fx.engine->findAny("ErrorUI")->setActive(false);
        manager().StratBtn();
        framesUntil([&] { return fx.record().code == 1; });
    }
};

TEST_F(LoginFlow, AServerThatNeverAnswersShowsTheErrorAtTheTimeoutAndTheStartWorksAgain) {
    fx.open("title");
    manager().GuestSelect();
    EXPECT_TRUE(visible("waitUI"));
    int waited = framesUntil([&] { return visible("ErrorUI"); });
    ASSERT_TRUE(visible("ErrorUI"));
    EXPECT_FALSE(visible("waitUI"));
    // Frames kept running while the request was out: the wait never held one.
    EXPECT_GT(waited, 5);
    EXPECT_EQ(fx.record().code, 0);
    fx.engine->findAny("ErrorUI")->setActive(false);
    manager().StratBtn();
    EXPECT_TRUE(visible("waitUI"));
    framesUntil([&] { return visible("ErrorUI"); });
    EXPECT_TRUE(visible("ErrorUI"));
}

TEST_F(LoginFlow, AGuestRegistrationKeepsARandomSecretAndNoLogLineShowsIt) {
    server.replies["RegisterPlayFabUser"] =
        R"({"code":200,"status":"OK","data":{"PlayFabId":"A1","SessionTicket":"ticket-0123456789"}})";
    server.replies["LoginWithEmailAddress"] =
        R"({"code":200,"status":"OK","data":{"PlayFabId":"A1","SessionTicket":"ticket-9876543210"}})";
    fx.open("title");
    manager().GuestSelect();
    framesUntil([&] { return fx.record().code == 1; });
    const GameData& data = fx.record();
    ASSERT_EQ(data.code, 1);
    // Kept at once: the secret cannot be made again.
    ASSERT_TRUE(std::filesystem::exists(fx.saveFile()));
    ASSERT_EQ(data.playerName.size(), 9u);
    EXPECT_EQ(data.playerId, data.playerName + "x@vantor-runes.example");
    ASSERT_EQ(data.playerPw.size(), 24u + 3u);
    EXPECT_EQ(data.playerPw.substr(24), "#7V");
    EXPECT_EQ(data.playerPw.find(data.playerName), std::string::npos);
    // The login 2 s later uses the kept secret.
    fx.frames(static_cast<int>(LoginManager::kHandBackSeconds / 0.02) + 1);
    framesUntil([&] { return Log::history().find("손님로그인") != std::string::npos; });
    ASSERT_TRUE(client->IsClientLoggedIn());
    {
        std::lock_guard lock(server.mutex);
        ASSERT_FALSE(server.requests.empty());
        EXPECT_NE(server.requests.back().find(data.playerPw), std::string::npos);
    }
    const std::string& log = Log::history();
    EXPECT_NE(log.find("손님로그인"), std::string::npos);
    for (const std::string& secret :
         {data.playerPw, data.playerPw.substr(0, 24), std::string("ticket-")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(LoginFlow, ATakenGuestNumberIsDrawnAgainUntilOneIsFree) {
    server.queued["RegisterPlayFabUser"] = {kEmailTaken, kUsernameTaken, kRegistered};
    fx.open("title");
    manager().GuestSelect();
    framesUntil([&] { return fx.record().code == 1; });
    ASSERT_EQ(fx.record().code, 1);
    const auto names = server.sent("RegisterPlayFabUser", "Username");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
    EXPECT_EQ(fx.record().playerName, names[2]);
    EXPECT_FALSE(visible("ErrorUI"));
}

TEST_F(LoginFlow, ANumberTakenEveryTimeShowsTheErrorAfterAFewDraws) {
    server.replies["RegisterPlayFabUser"] = kUsernameTaken;
    fx.open("title");
    manager().GuestSelect();
    framesUntil([&] { return visible("ErrorUI"); });
    EXPECT_TRUE(visible("ErrorUI"));
    EXPECT_EQ(server.sent("RegisterPlayFabUser", "Username").size(),
              static_cast<size_t>(guests::kMostNumbers));
    EXPECT_EQ(fx.record().code, 0);
}

// A registration whose reply is lost may have made the account: the next start sends the same
// number and secret, and when the backend says it is taken, the secret tells that it is ours.
TEST_F(LoginFlow, AfterALostReplyTheSameGuestIsTriedAgainAndKeptWhenItsSecretOpensIt) {
    loseTheFirstRegistration();
    server.replies["RegisterPlayFabUser"] = kEmailTaken;
    server.replies["LoginWithEmailAddress"] = kRegistered;
    startAgain();
    ASSERT_EQ(fx.record().code, 1);
    const auto names = server.sent("RegisterPlayFabUser", "Username");
    const auto passwords = server.sent("RegisterPlayFabUser", "Password");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], names[1]);
    EXPECT_EQ(passwords[0], passwords[1]);
    EXPECT_EQ(server.sent("LoginWithEmailAddress", "Password").front(), passwords[0]);
    EXPECT_EQ(fx.record().playerName, names[0]);
    EXPECT_EQ(fx.record().playerPw, passwords[0]);
}

TEST_F(LoginFlow, ATakenNumberThatIsNotOursAfterALostReplyIsDrawnAgain) {
    loseTheFirstRegistration();
    server.queued["RegisterPlayFabUser"] = {kEmailTaken, kRegistered};
    server.replies["LoginWithEmailAddress"] =
        R"({"code":400,"status":"BadRequest","error":"InvalidEmailOrPassword","errorCode":1142})";
    startAgain();
    ASSERT_EQ(fx.record().code, 1);
    const auto names = server.sent("RegisterPlayFabUser", "Username");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
    EXPECT_EQ(fx.record().playerName, names[2]);
}

TEST_F(LoginFlow, ALinkedLoginThatAnswersAfterTheTitleChangesNothing) {
    server.replies["LoginWithEmailAddress"] =
        R"({"code":200,"status":"OK","data":{"PlayFabId":"A1","SessionTicket":"ticket-1"}})";
    fx.writeScene("menu", kTitle);
    fx.open("menu");
    google->authenticated = true;
    manager().GGPlayFabLogin();
    framesUntil([&] { return client->pendingCount() == 0; });
    EXPECT_FALSE(visible("connectState"));
    EXPECT_EQ(fx.record().login, 0);
    {
        std::lock_guard lock(server.mutex);
        ASSERT_EQ(server.requests.size(), 2u);  // the reachability probe, the login
        EXPECT_NE(server.requests[1].find("\"Password\":\"!Rg0000000000000001\""),
                  std::string::npos);
        EXPECT_NE(server.requests[1].find("\"Email\":\"g0000000000000001a1@vantor-runes.example\""),
                  std::string::npos);
    }
}

// A name check that fails takes the waiting panel down and says so: the start button is the
// way on, not a "Connecting…" that never ends.
TEST_F(LoginFlow, AFailedNameCheckShowsTheErrorInsteadOfWaiting) {
    server.replies["LoginWithEmailAddress"] =
        R"({"code":200,"status":"OK","data":{"PlayFabId":"A1","SessionTicket":"ticket-1"}})";
    fx.open("title");
    google->authenticated = true;
    manager().GoogleLogin();
    EXPECT_TRUE(visible("waitUI"));
    framesUntil([&] { return visible("ErrorUI"); });
    EXPECT_TRUE(visible("ErrorUI"));
    EXPECT_FALSE(visible("waitUI"));
    EXPECT_FALSE(visible("NickNameUI"));
}

// A ranking the server does not give says why the panel is empty.
TEST_F(LoginFlow, ARankingThatCannotBeLoadedSaysSo) {
    server.replies["LoginWithEmailAddress"] =
        R"({"code":200,"status":"OK","data":{"PlayFabId":"A1","SessionTicket":"ticket-1"}})";
    server.replies["GetLeaderboard"] =
        R"({"code":503,"status":"ServiceUnavailable","error":"ServiceUnavailable","errorCode":1123})";
    fx.open("title");
    manager().PlayerLogin();
    framesUntil([&] { return client->IsClientLoggedIn(); });
    ASSERT_TRUE(client->IsClientLoggedIn());
    fx.engine->findAny("leaderboardPanel")->setActive(true);
    manager().GetVantorList();
    auto* note = fx.engine->findAny("rankingEmpty");
    framesUntil([&] { return note->activeInHierarchy(); });
    EXPECT_TRUE(note->activeInHierarchy());
    EXPECT_EQ(note->getComponent<LocalizedText>()->key, "rank_error");
}

// A provider with a sign-in of its own shows the game's e-mail form first; remember-me keeps
// what was typed there per provider and puts it back, until it is cleared, which forgets the
// password (a password typed with the box cleared is never kept).
TEST_F(LoginFlow, RememberMeRefillsTheLoginFormOfTheSameProvider) {
    auto field = [&](const char* name) {
        return fx.engine->findAny(name)->getComponent<InputField>();
    };
    fx.open("title");
    manager().GoogleSelect();
    ASSERT_TRUE(visible("LoginUI"));
    field("inputEmail")->setText("alice@example.com");
    field("inputPass")->setText("hunter22");
    manager().StratBtn();
    EXPECT_EQ(fx.record().GGKeyEmail, "alice@example.com");
    EXPECT_EQ(fx.record().GGKeyPass, "");

    fx.open("title");
    manager().GoogleSelect();
    field("inputEmail")->setText("alice@example.com");
    field("inputPass")->setText("hunter22");
    manager().SaveKey();
    EXPECT_EQ(fx.record().CHK, 1);
    EXPECT_EQ(fx.record().GGKeyPass, "hunter22");

    fx.open("title");
    EXPECT_EQ(manager().emailText, "alice@example.com");
    manager().GoogleSelect();
    EXPECT_TRUE(visible("CHK"));
    EXPECT_EQ(field("inputEmail")->text(), "alice@example.com");
    EXPECT_EQ(field("inputPass")->text(), "hunter22");
    // Facebook's form has texts of its own: none yet.
    manager().FaceBookSelect();
    EXPECT_EQ(field("inputEmail")->text(), "");
    manager().GoogleSelect();
    manager().DelKey();
    EXPECT_EQ(fx.record().CHK, 0);
    EXPECT_EQ(fx.record().GGKeyPass, "");

    fx.open("title");
    manager().GoogleSelect();
    EXPECT_FALSE(visible("CHK"));
    EXPECT_EQ(field("inputEmail")->text(), "");
    EXPECT_EQ(fx.record().GGKeyEmail, "alice@example.com");
}

}  // namespace
}  // namespace vantor
