#pragma once
// What the game asks of Google Play Games: the local user's sign-in, id and name, and the
// achievements and the leaderboard. The desktop has no such service: DesktopSignIn stands in
// with a panel of the game's own; ScriptedSignIn answers as a test tells it.

#include <functional>
#include <string>

namespace vantor {

class GoogleSignIn {
public:
    using Done = std::function<void(bool success)>;
    virtual ~GoogleSignIn() = default;

    // Makes the service the game's social platform (debug log on or off).
    virtual void activate(bool debugLog) = 0;
    virtual bool isAuthenticated() const = 0;
    // Signs the local user in; `done` runs later on the main thread (false: failed or cancelled).
    virtual void authenticate(Done done) = 0;
    virtual void signOut() = 0;
    // Empty while nobody is signed in.
    virtual std::string userId() const = 0;
    virtual std::string userName() const = 0;
    // True for a stand-in whose sign-in asks for the account itself in a panel of the game's
    // own (the desktop's): the game's e-mail form has nothing to add to it then, and a new
    // account is made only once the player confirms it.
    virtual bool asksForAccount() const { return false; }

    virtual void reportProgress(const std::string& achievementId, double progress, Done done) = 0;
    virtual void reportScore(long score, const std::string& leaderboardId, Done done) = 0;
    virtual void showAchievementsUI() = 0;
    virtual void showLeaderboardUI() = 0;
};

}  // namespace vantor
