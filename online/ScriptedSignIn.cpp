/*
 * Plays both sign-in providers for tests: each call is recorded, and a sign-in keeps its callback
 * in waiting_ until a finish call, or at once autoAnswer, delivers the result. The state flags
 * change before the callback runs, so it already sees the outcome.
 */
#include "online/ScriptedSignIn.h"

namespace vantor {

void ScriptedGoogleSignIn::activate(bool debugLog) {
    calls.push_back(debugLog ? "activate debug" : "activate");
}

void ScriptedGoogleSignIn::authenticate(Done done) {
    calls.push_back("authenticate");
    waiting_ = std::move(done);
    if (autoAnswer) finishAuthenticate(*autoAnswer);
}

bool ScriptedGoogleSignIn::finishAuthenticate(bool success) {
    if (!waiting_) return false;
    authenticated = success;
    // The callback leaves waiting_ before it is called, so it can start another sign-in without
    // that one being wiped afterwards. The explicit nullptr is needed because a moved-from
    // std::function has no defined content.
    auto done = std::move(waiting_);
    waiting_ = nullptr;
    done(success);
    return true;
}

void ScriptedGoogleSignIn::signOut() {
    calls.push_back("signOut");
    authenticated = false;
}

void ScriptedGoogleSignIn::reportProgress(const std::string& achievementId, double progress,
                                          Done done) {
    calls.push_back("progress " + achievementId + " " + std::to_string(static_cast<int>(progress)));
    if (done) done(authenticated);
}

void ScriptedGoogleSignIn::reportScore(long score, const std::string& leaderboardId, Done done) {
    calls.push_back("score " + std::to_string(score) + " " + leaderboardId);
    if (done) done(authenticated);
}

void ScriptedFacebookSignIn::init(InitDone onInitComplete, HideHandler hide) {
    calls.push_back("init");
    // The completion callback also runs after a failed start; only the flag tells the two apart.
    initialized = initSucceeds;
    onHide = std::move(hide);
    if (onInitComplete) onInitComplete();
}

void ScriptedFacebookSignIn::logInWithReadPermissions(const std::vector<std::string>& permissions,
                                                      LoginDone done) {
    std::string call = "logIn";
    for (const auto& p : permissions)
        call += " " + p;
    calls.push_back(call);
    waiting_ = std::move(done);
    if (onHide) onHide(false);
    if (autoAnswer) finishLogIn(*autoAnswer);
}

bool ScriptedFacebookSignIn::finishLogIn(bool success) {
    if (!waiting_) return false;
    loggedIn = success;
    auto done = std::move(waiting_);
    waiting_ = nullptr;
    // Mirrors the onHide(false) sent when the login began, and comes before done().
    if (onHide) onHide(true);
    done();
    return true;
}

void ScriptedFacebookSignIn::logOut() {
    calls.push_back("logOut");
    loggedIn = false;
}

}  // namespace vantor
