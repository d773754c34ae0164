// Accounts linked to Google Play Games or Facebook: the provider's sign-in, then the backend
// login with credentials derived from the provider's user id, registering when it fails.

#include "app/DataController.h"
#include "app/Settings.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "online/BackendError.h"
#include "online/FacebookSignIn.h"
#include "online/GoogleSignIn.h"
#include "online/LoginCredentials.h"
#include "online/LoginManager.h"
#include "online/SignInProviders.h"

namespace vantor {
namespace {

// Google's id and name are read from the provider at the time of the call, so it must be signed in
// by then; the Facebook id comes from the caller. Login and registration both derive their
// credentials here, which keeps the two in step for the same user.
BackendCredentials credentialsOf(int kind, const std::string& facebookId) {
    const Settings& settings = Settings::current();
    if (kind == kGoogleLogin) {
        const GoogleSignIn& google = SignInProviders::google();
        return googleCredentials(google.userId(), google.userName(), settings);
    }
    return facebookCredentials(facebookId, settings);
}

std::string standInAccountName(int kind) {
    return kind == kGoogleLogin ? SignInProviders::google().userName()
                                : SignInProviders::facebook().accountName();
}

}  // namespace

void LoginManager::GoogleLogin() {
    show("waitUI", true);
    setKind(kGoogleLogin);
    LoadKey();
    GoogleSignIn& google = SignInProviders::google();
    if (google.isAuthenticated()) {
        GGPlayFabLogin();
        return;
    }
    // The sign-in may answer after the scene is gone. onDestroy() drops alive_, so the lock then
    // fails and `this` is not touched.
    std::weak_ptr<bool> alive = alive_;
    google.authenticate([this, alive](bool success) {
        if (!alive.lock()) return;
        if (success) {
            GGPlayFabLogin();
            Log::info("구글 로그인 성공");
            return;
        }
        Log::info("구글 로그인 실패");
        showError(true);
        show("waitUI", false);
        // Clears a session left after the failure; otherwise the next GoogleLogin() would take the
        // shortcut above and not ask the provider again.
        if (SignInProviders::google().isAuthenticated()) SignInProviders::google().signOut();
    });
}

void LoginManager::FaceBookLogin() {
    show("waitUI", true);
    setKind(kFacebookLogin);
    LoadKey();
    SignInProviders::facebook().logInWithReadPermissions({"public_profile"},
                                                         guarded([this] { LoginCallback(); }));
}

// The callback gets no result, so success is read from the provider's state; anything but a
// logged-in state counts as a failure.
void LoginManager::LoginCallback() {
    FacebookSignIn& facebook = SignInProviders::facebook();
    if (facebook.isLoggedIn()) {
        Log::info("FB 로그인 성공");
        // Set before the backend login, whose credentials are derived from FBID.
        FBID = facebook.accessTokenUserId();
        FBPlayFabLogin();
        return;
    }
    Log::info("FB 로그인 실패");
    showError(true);
    show("waitUI", false);
}

// Tries the login first and registers only after a failure, so the same call serves a returning
// player and a new one. FBID is passed for either kind, but credentialsOf() uses it for Facebook
// only.
void LoginManager::linkedLogin(int kind) {
    show("waitUI", true);
    const BackendCredentials account = credentialsOf(kind, FBID);
    request(
        "LoginWithEmailAddress", {{"Email", account.email}, {"Password", account.password}},
        [this, kind](const nlohmann::json&) {
            // A login that answers after the player has left the title changes nothing.
            if (!inScene("title")) return;
            // Set again from the captured kind: the choice on the title may have changed while the
            // request was under way, and the record must name the account that is logged in.
            setKind(kind);
            show("connectState", true);
            show("LoginUI", false);
            show("waitUI", false);
            if (kind == kFacebookLogin) Log::info("플레이팹 로그인 성공");
            NickChk();
        },
        [this, kind](const BackendError& error) {
            // Taken to mean that the account does not exist yet.
            Log::info("플레이팹 로그인 실패");
            Log::info(error.GenerateErrorReport());
            show("connectState", false);
            show("waitUI", false);
            // A stand-in's account name is typed, and a typo must not make a new account
            // unasked: the player confirms one the backend does not have.
            if (standInProvider(kind) && error.error == "AccountNotFound") {
                setText("ProviderNewAccountName", standInAccountName(kind));
                show("ProviderNewAccountUI", true);
                return;
            }
            linkedRegister(kind);
        });
}

void LoginManager::CreateNewAccount() {
    show("ProviderNewAccountUI", false);
    // Goes by the current `login`, which setKind() stored when the sign-in began; a guest or no
    // choice registers nothing.
    if (login == kGoogleLogin || login == kFacebookLogin) linkedRegister(login);
}

// The sign-out must come before the new sign-in: with the old session still open, GoogleLogin()
// would go straight back to the account the player just turned down.
void LoginManager::OtherAccount() {
    show("ProviderNewAccountUI", false);
    if (login == kGoogleLogin) {
        SignInProviders::google().signOut();
        GoogleLogin();
    } else if (login == kFacebookLogin) {
        SignInProviders::facebook().logOut();
        FaceBookLogin();
    }
}

// Reached from a failed login or from the player's confirmation. Success opens the name panel,
// where linkedLogin() would run NickChk().
void LoginManager::linkedRegister(int kind) {
    show("waitUI", true);
    const BackendCredentials account = credentialsOf(kind, FBID);
    request(
        "RegisterPlayFabUser",
        {{"Email", account.email}, {"Password", account.password}, {"Username", account.username}},
        [this](const nlohmann::json&) {
            Log::info("플레이팹 회원가입 성공");
            show("waitUI", false);
            show("LoginUI", false);  // the name panel is the next step; nothing to go back to
            showForTyping("NickNameUI", "inputDisplay");
        },
        [this, kind](const BackendError& error) {
            showError(true);
            show("waitUI", false);
            Log::info("플레이팹 회원가입 실패");
            if (kind == kFacebookLogin) Log::error(error.GenerateErrorReport());
        });
}

void LoginManager::GGPlayFabLogin() {
    linkedLogin(kGoogleLogin);
}

void LoginManager::FBPlayFabLogin() {
    linkedLogin(kFacebookLogin);
}

void LoginManager::GGPlayFabRegister() {
    linkedRegister(kGoogleLogin);
}

void LoginManager::FBPlayFabRegister() {
    linkedRegister(kFacebookLogin);
}

// Repeats only the backend step, without the provider's sign-in, so for Facebook FBID must already
// be set.
void LoginManager::LoginPlayfab() {
    if (login == kGoogleLogin || login == kFacebookLogin) linkedLogin(login);
}

}  // namespace vantor
