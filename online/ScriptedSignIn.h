#pragma once
// Sign-in providers that answer as a test tells them: each request waits until the test calls
// finish…(), or is answered at once when an automatic answer is set. Every call is recorded.

#include <optional>
#include <string>
#include <vector>

#include "online/FacebookSignIn.h"
#include "online/GoogleSignIn.h"

namespace vantor {

class ScriptedGoogleSignIn : public GoogleSignIn {
public:
    void activate(bool debugLog) override;
    bool isAuthenticated() const override { return authenticated; }
    void authenticate(Done done) override;
    void signOut() override;
    std::string userId() const override { return authenticated ? id : std::string(); }
    std::string userName() const override { return authenticated ? name : std::string(); }
    void reportProgress(const std::string& achievementId, double progress, Done done) override;
    void reportScore(long score, const std::string& leaderboardId, Done done) override;
    void showAchievementsUI() override { calls.push_back("showAchievementsUI"); }
    void showLeaderboardUI() override { calls.push_back("showLeaderboardUI"); }

    // Answers the waiting authenticate(); false when none waits.
    bool finishAuthenticate(bool success);

    std::optional<bool> autoAnswer;  // set: authenticate() answers at once
    std::string id = "g0000000000000001";
    std::string name = "tester";
    bool authenticated = false;
    std::vector<std::string> calls;  // "activate", "authenticate", "signOut", "progress ID 100", …

private:
    Done waiting_;
};

class ScriptedFacebookSignIn : public FacebookSignIn {
public:
    void init(InitDone onInitComplete, HideHandler onHide) override;
    void activateApp() override { calls.push_back("activateApp"); }
    bool isInitialized() const override { return initialized; }
    bool isLoggedIn() const override { return loggedIn; }
    void logInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginDone done) override;
    void logOut() override;
    std::string accessTokenUserId() const override { return loggedIn ? id : std::string(); }

    // Answers the waiting login: the game is shown again, then the login returns.
    bool finishLogIn(bool success);

    std::optional<bool> autoAnswer;
    bool initSucceeds = true;
    std::string id = "1000000000000001";
    bool initialized = false;
    bool loggedIn = false;
    std::vector<std::string> calls;  // "init", "activateApp", "logIn public_profile", "logOut"
    HideHandler onHide;

private:
    LoginDone waiting_;
};

}  // namespace vantor
