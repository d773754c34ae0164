#pragma once
// What the game asks of Facebook login: initialisation with its two callbacks, app activation,
// log in with read permissions, log out and the access token's user id. The desktop stand-in
// and the scripted form are in DesktopSignIn and ScriptedSignIn.

#include <functional>
#include <string>
#include <vector>

namespace vantor {

class FacebookSignIn {
public:
    using InitDone = std::function<void()>;
    // false while the login hides the game, true when the game is shown again.
    using HideHandler = std::function<void(bool gameShown)>;
    using LoginDone = std::function<void()>;  // ask isLoggedIn() for the outcome
    virtual ~FacebookSignIn() = default;

    virtual void init(InitDone onInitComplete, HideHandler onHide) = 0;
    virtual void activateApp() = 0;
    virtual bool isInitialized() const = 0;
    virtual bool isLoggedIn() const = 0;
    virtual void logInWithReadPermissions(const std::vector<std::string>& permissions,
                                          LoginDone done) = 0;
    virtual void logOut() = 0;
    // The user id of the current access token; empty when logged out.
    virtual std::string accessTokenUserId() const = 0;
    // As GoogleSignIn::asksForAccount; accountName() is the account typed there (empty for a
    // real provider, whose user names the game never sees).
    virtual bool asksForAccount() const { return false; }
    virtual std::string accountName() const { return {}; }
};

}  // namespace vantor
