/*
 * Checks how ChangeScene reacts to a scene start, a pause, a resume, a quit and a lost login. The
 * fixture writes one miniature scene under four names and registers fakes for the managers that
 * ChangeScene talks to. A test fills the save record, opens a scene, sends the engine's
 * notifications, and then reads the fakes' call counts, the visible objects, the animation
 * histories and the log. Values that the scene start reads, such as the mission to return to, must
 * be in the record before the scene is opened.
 */
#include "app/ChangeScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/AccountSession.h"
#include "app/AwayClock.h"
#include "app/SceneReveal.h"
#include "engine/Binder.h"
#include "engine/Log.h"
#include "tests/app/ShellFixture.h"

namespace vantor {
namespace {

// Stands in for a manager of another concern (energy, gift timer, login) and counts the
// hand-offs it receives: the timers' through AwayClock, the login's through AccountSession.
class FakeManager : public Component, public AwayClock, public AccountSession {
public:
    explicit FakeManager(std::string name) : name_(std::move(name)) {}
    const char* className() const override { return name_.c_str(); }
    bool isManager() const override { return true; }
    void awake() override {
        // All three fakes derive from AccountSession, so without this test the timers' fakes would
        // register themselves as the login too.
        if (name_ == "LoginManager") AccountSession::current = this;
    }
    void start() override {
        // The two timers' fakes join through AwayClock; the login's fake is reached through
        // AccountSession::current instead.
        if (name_ != "LoginManager") startCounting();
    }
    void onDestroy() override {
        stopCounting();
        // Cleared only while it still points here, so a login fake that has registered itself
        // since then keeps its place.
        if (AccountSession::current == this) AccountSession::current = nullptr;
    }
    void SaveData() override { ++calls["SaveData"]; }
    void ReStart() override { ++calls["ReStart"]; }
    // A bool turned into an optional holds a value even when false, so the fakes cannot give the
    // "unknown" answer. That case is covered by the loginLost table.
    std::optional<bool> reachable() const override { return answers; }
    std::optional<bool> googleSignedIn() const override { return google; }
    std::optional<bool> facebookSignedIn() const override { return facebook; }
    void ForgetAllCredentials() override { ++calls["ForgetAllCredentials"]; }
    // Reading a missing key of the map inserts 0, so a hand-off that never came compares equal to
    // 0.
    std::map<std::string, int> calls;
    bool answers = true;
    bool google = true;
    bool facebook = true;

private:
    std::string name_;
};

// Stands in for a check that reveals its scene itself: the achievements' (menu) or the score
// records' (board), by the class it plays.
class FakeRevealHolder : public Component, public RevealHolder {
public:
    explicit FakeRevealHolder(std::string name) : name_(std::move(name)) {}
    const char* className() const override { return name_.c_str(); }
    bool isManager() const override { return true; }
    void awake() override { slot() = this; }
    void onDestroy() override {
        if (slot() == this) slot() = nullptr;
    }

private:
    // Returns the static pointer by reference, so that awake can set it and onDestroy can clear
    // it. A name other than "AchieveManager" gets the board's slot.
    RevealHolder*& slot() {
        return name_ == "AchieveManager" ? RevealHolder::menu : RevealHolder::board;
    }
    std::string name_;
};

// Every scene of the shell in miniature: the shell, its panels, and the other managers.
constexpr const char* kScene = R"({"objects": [
    {"name": "Shell", "components": [{"type": "ChangeScene"}]},
    {"name": "Stamina", "components": [{"type": "StaminaManager"}]},
    {"name": "Gift", "components": [{"type": "GiftTimer"}]},
    {"name": "Login", "components": [{"type": "LoginManager"}]},
    {"name": "StartBlack", "space": "ui"},
    {"name": "fadeout", "space": "ui", "active": false},
    {"name": "pauseMenuUI", "space": "ui", "active": false},
    {"name": "ErrorUI", "space": "ui", "active": false},
    {"name": "modeUI", "space": "ui"},
    {"name": "MasterUI", "space": "ui", "active": false},
    {"name": "MissionBtn", "space": "ui"}
]})";

// Each opening of a scene builds new fakes, so their counts start at zero and their answers at
// true. A test that opens several scenes must set the answers again after each opening.
class ChangeSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"StaminaManager", "GiftTimer", "LoginManager"}) {
            // The lambda copies the pointer, which refers to a string literal and so stays valid
            // after the loop has ended.
            shell.engine->registerComponent(name, [name](const nlohmann::json&) {
                return std::make_unique<FakeManager>(name);
            });
        }
        // The layout is the same in all four, so a difference between the scenes comes from their
        // names.
        for (const char* name : {"Intro", "title", "menu", "Game"})
            shell.writeScene(name, kScene);
        Log::clearHistory();
    }
    // The flag is static and would otherwise carry over into the tests that follow.
    void TearDown() override { ChangeScene::setKeepLogOutput(false); }

    FakeManager& fake(const std::string& cls) {
        // The cast is unchecked, so pass only the three names registered in SetUp. The reference
        // must not be kept across the opening of another scene.
        return *static_cast<FakeManager*>(shell.engine->manager(cls));
    }
    bool shown(const std::string& name) { return shell.engine->findAny(name)->activeInHierarchy(); }

    testing::ShellFixture shell;
};

TEST(ChangeSceneLoginLost, TheNetworkOrTheAccountsOwnSignInDecides) {
    struct Case {
        int login;
        std::optional<bool> reachable, google, facebook;
        bool lost;
    };
    // Login 1 depends on the network, 2 on the Google sign-in and 3 on the Facebook one; the other
    // answers do not matter in these cases. For example, login 2 with Google false is lost
    // although the network is there. An unknown answer does not count as lost.
    const Case cases[] = {
        {1, true, true, true, false},
        {1, false, true, true, true},
        {1, true, false, false, false},
        {2, true, false, true, true},
        {2, true, true, false, false},
        {3, true, true, false, true},
        {3, true, false, true, false},
        {0, std::nullopt, std::nullopt, std::nullopt, false},
        {2, std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChangeScene::loginLost(c.login, c.reachable, c.google, c.facebook), c.lost)
            << "login " << c.login;
    }
}

TEST_F(ChangeSceneTest, SceneStartSwitchesTheLogOffUnlessStartedWithLog) {
    Log::setEnabled(true);
    shell.open("title");
    EXPECT_FALSE(Log::enabled());
    // The first opening left the log off, so the check below shows that a start with this flag
    // turns it on again.
    ChangeScene::setKeepLogOutput(true);
    shell.open("title");
    EXPECT_TRUE(Log::enabled());
}

TEST_F(ChangeSceneTest, PauseOpensThePauseMenuOutsideTheTutorialAndAlwaysSavesTheTimers) {
    for (int tutorial : {0, 1}) {
        shell.record().tutorial = tutorial;
        shell.open("Game");
        // Drops what the opening logged, so the line looked for below comes from the pause.
        Log::clearHistory();
        shell.engine->notifyApplicationPause(true);
        EXPECT_EQ(shown("pauseMenuUI"), tutorial == 0) << "tutorial " << tutorial;
        EXPECT_EQ(fake("StaminaManager").calls["SaveData"], 1);
        EXPECT_EQ(fake("GiftTimer").calls["SaveData"], 1);
        EXPECT_NE(Log::history().find("멈춤저장"), std::string::npos);
    }
}

TEST_F(ChangeSceneTest, ResumeChecksTheLoginOnlyInTheMenuAndTheGame) {
    const std::pair<const char*, bool> scenes[] = {
        {"title", false}, {"Intro", false}, {"menu", true}, {"Game", true}};
    for (auto [scene, checked] : scenes) {
        shell.open(scene);
        fake("LoginManager").answers = false;
        // The resume is acted on only after a pause, as the next test shows, so both are sent.
        shell.engine->notifyApplicationPause(true);
        shell.engine->notifyApplicationPause(false);
        EXPECT_EQ(shown("ErrorUI"), checked) << scene;
        EXPECT_EQ(fake("StaminaManager").calls["ReStart"], 1) << scene;
        EXPECT_EQ(fake("GiftTimer").calls["ReStart"], 1) << scene;
    }
}

TEST_F(ChangeSceneTest, ResumeWithoutAPauseDoesNothing) {
    shell.open("menu");
    fake("LoginManager").answers = false;
    shell.engine->notifyApplicationPause(false);
    EXPECT_FALSE(shown("ErrorUI"));
    EXPECT_EQ(fake("StaminaManager").calls["ReStart"], 0);
}

TEST_F(ChangeSceneTest, ClosingFromTheSplashKeepsTheMasterFlagAndTimersButForgetsAndSaves) {
    const std::pair<const char*, bool> scenes[] = {{"Intro", false}, {"menu", true}};
    for (auto [scene, fromInside] : scenes) {
        shell.open(scene);
        // Set after the opening, so that a change seen below comes from the quit.
        shell.record().master = 1;
        // With the file gone, its presence afterwards proves that quitting saved.
        std::filesystem::remove(shell.saveFile());
        shell.engine->notifyApplicationQuit();
        EXPECT_EQ(shell.record().master, fromInside ? 0 : 1) << scene;
        EXPECT_EQ(fake("StaminaManager").calls["SaveData"], fromInside ? 1 : 0) << scene;
        EXPECT_EQ(fake("GiftTimer").calls["SaveData"], fromInside ? 1 : 0) << scene;
        EXPECT_EQ(fake("LoginManager").calls["ForgetAllCredentials"], 1) << scene;
        EXPECT_TRUE(std::filesystem::exists(shell.saveFile())) << scene;
    }
}

TEST_F(ChangeSceneTest, ReturningToTheCampaignListPulsesOnlyACampaignMissionsButtonOnce) {
    struct Case {
        int master, mission;
        std::vector<std::string> pulses;
        bool campaignList;
    };
    // Missions 1, 3 and 6 pulse the button, while 7 and 100 open the list without it. With master
    // 0 the mode list is shown, and mission 3 pulses nothing. The whole animation history is
    // compared, so a second pulse would fail.
    const Case cases[] = {
        {1, 3, {"btn"}, true}, {1, 6, {"btn"}, true}, {1, 1, {"btn"}, true},
        {1, 7, {}, true},      {1, 100, {}, true},    {0, 3, {}, false},
    };
    for (const Case& c : cases) {
        shell.record().master = c.master;
        shell.record().mission = c.mission;
        shell.open("menu");
        EXPECT_EQ(shell.engine->findAny("MissionBtn")->animation().history, c.pulses)
            << "master " << c.master << " mission " << c.mission;
        EXPECT_EQ(shown("MasterUI"), c.campaignList);
        EXPECT_EQ(shown("modeUI"), !c.campaignList);
    }
}

TEST_F(ChangeSceneTest, TheMenuAndTheGameWaitForTheCheckThatRevealsThem) {
    for (const char* name : {"AchieveManager", "ScoreManager"}) {
        shell.engine->registerComponent(name, [name](const nlohmann::json&) {
            return std::make_unique<FakeRevealHolder>(name);
        });
    }
    // The three characters replaced are the line break and brackets that close the object list.
    // The new text starts with a comma, adds the object with both checks, and closes the list
    // again.
    const std::string withChecks = std::string(kScene).replace(
        std::string(kScene).find("\n]}"), 3,
        ",\n    {\"name\": \"Checks\", \"components\": [{\"type\": \"AchieveManager\"}, "
        "{\"type\": \"ScoreManager\"}]}\n]}");
    for (const char* scene : {"menu", "Game", "title"})
        shell.writeScene(scene, withChecks);
    for (const char* scene : {"menu", "Game"}) {
        shell.open(scene);
        // The fakes hold the reveal but never carry it out, so the black cover stays and no fade
        // starts.
        EXPECT_TRUE(shown("StartBlack")) << scene;
        EXPECT_TRUE(shell.engine->findAny("fadeout")->animation().history.empty()) << scene;
    }
    // The title has no check to wait for.
    shell.open("title");
    EXPECT_FALSE(shown("StartBlack"));
}

TEST_F(ChangeSceneTest, TheMenuAndTheGameRevealThemselvesWhenNoCheckWillDoIt) {
    for (const char* scene : {"menu", "Game", "title"}) {
        shell.open(scene);
        EXPECT_FALSE(shown("StartBlack")) << scene;
        EXPECT_EQ(shell.engine->findAny("fadeout")->animation().history,
                  std::vector<std::string>{"outfade"})
            << scene;
    }
    // The splash keeps its cover even though no check holds it.
    shell.open("Intro");
    EXPECT_TRUE(shown("StartBlack"));
}

}  // namespace
}  // namespace vantor
