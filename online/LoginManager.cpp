/*
 * Connects the scenes' buttons and panels to the sign-in flows and tracks who is signed in.
 * awake() registers the manager in the shared pointers, probes the backend and takes the kind of
 * account from the record; start() signs the providers out on the title, or loads the player's
 * data in the menu and the game. Choosing an account sets the kind, which then decides between the
 * guest and the provider login. Late callbacks are held off through alive_, which onDestroy()
 * gives up. describe() publishes methods and fields by name.
 */
#include "online/LoginManager.h"

#include "app/ChangeScene.h"
#include "app/DataController.h"
#include "app/Settings.h"
#include "engine/Binder.h"
#include "engine/Browser.h"
#include "engine/Engine.h"
#include "engine/FieldTable.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/SceneHelpers.h"
#include "engine/Widgets.h"
#include "online/AccountFollowers.h"
#include "online/BackendCall.h"
#include "online/BackendClient.h"
#include "online/FacebookSignIn.h"
#include "online/GoogleSignIn.h"
#include "online/LoginCredentials.h"
#include "online/OnlineServices.h"
#include "online/SignInProviders.h"

namespace vantor {

// Null until a manager's awake() and again after its onDestroy(), so code outside the manager
// tests it before use.
LoginManager* LoginManager::instance = nullptr;

namespace {

GameData& record() {
    return DataController::Instance().gameData();
}

}  // namespace

GameObject* LoginManager::object(const std::string& name) const {
    return engine().findAny(name);
}

void LoginManager::show(const std::string& name, bool visible) const {
    showObject(engine(), name, visible);
}

void LoginManager::animate(const std::string& name, const std::string& id) const {
    animateObject(engine(), name, id);
}

InputField* LoginManager::field(const std::string& name) const {
    GameObject* o = object(name);
    return o ? o->getComponent<InputField>() : nullptr;
}

std::string LoginManager::fieldText(const std::string& name) const {
    InputField* f = field(name);
    return f ? f->text() : std::string();
}

void LoginManager::setFieldText(const std::string& name, const std::string& text) const {
    if (InputField* f = field(name)) f->setText(text);
}

void LoginManager::setText(const std::string& name, const std::string& text) const {
    setObjectText(engine(), name, text);
}

bool LoginManager::inScene(const char* name) const {
    return scene().name() == name;
}

// Wraps a callback that uses `this` for a provider that may answer after the scene is gone. It
// holds alive_ weakly, so a waiting callback does not keep it alive, and does nothing once
// onDestroy() has dropped it.
std::function<void()> LoginManager::guarded(std::function<void()> f) {
    return [alive = std::weak_ptr<bool>(alive_), f = std::move(f)] {
        if (alive.lock()) f();
    };
}

// Hands alive_ over with the call; the callbacks passed here capture `this` and make no lifetime
// check of their own, unlike those given straight to a provider or the backend.
void LoginManager::request(const std::string& name, nlohmann::json body, Success onSuccess,
                           Failure onError) {
    callBackend(*this, alive_, name, std::move(body), std::move(onSuccess), std::move(onError));
}

bool LoginManager::loggedIn() const {
    BackendClient* backend = OnlineServices::existing();
    return backend && backend->IsClientLoggedIn();
}

// The next step after a new account is kept. With a RecordsLoader present, its SetPlayerData()
// takes over and `fallback` is not used; otherwise the method of that name runs after
// kHandBackSeconds, for a new guest PlayerLogin.
void LoginManager::handBack(const char* fallback) {
    if (RecordsLoader::current) {
        RecordsLoader::current->SetPlayerData();
        return;
    }
    // Nobody writes the new player's data yet: go on as that writer would once done.
    engine().invoke(*this, fallback, kHandBackSeconds);
}

// The field and the record change together, because awake() of the next scene's manager reads the
// kind back from the record. This does not itself save the record.
void LoginManager::setKind(int kind) {
    login = kind;
    record().login = kind;
}

void LoginManager::showForTyping(const std::string& panel, const std::string& fieldName) {
    show(panel, true);
    if (InputField* f = field(fieldName)) engine().setFocusedField(f);
}

// Hides the waiting display as well, so a failure path that ends here does not leave it showing
// with the error.
void LoginManager::showError(bool restartAnimation) {
    show("waitUI", false);
    show("ErrorUI", true);
    if (restartAnimation) animate("ErrorUI", "start");
}

void LoginManager::probeReachability() {
    if (!OnlineServices::configured()) return;  // a scene without a backend to go to
    std::weak_ptr<bool> alive = alive_;
    // The probe goes straight to the backend, not through request(), so it checks alive_ itself.
    // An error with HTTP status 401 still sets reachable_ to true; status 0 sets it to false and
    // shows the error.
    auto answer = [this, alive](bool ok) {
        if (!alive.lock()) return;
        reachable_ = ok;
        if (!ok) showError();
    };
    BackendClient* backend = OnlineServices::backend();
    if (!backend) {
        // Answers through the engine with zero delay instead of calling answer() here, so the
        // missing backend is reported by the same route as a late reply.
        engine().invoke(
            *this, "probe", [answer] { answer(false); }, 0);
        return;
    }
    // Any reply, even a refusal, means the backend answers; only no reply is unreachable.
    backend->call(
        "GetPlayerProfile", nlohmann::json::object(),
        [answer](const nlohmann::json&) { answer(true); },
        [answer](const BackendError& error) { answer(error.httpCode != 0); },
        std::chrono::milliseconds(kProbeMilliseconds));
}

void LoginManager::awake() {
    instance = this;
    ConnectionStatus::current = this;
    AccountSession::current = this;
    probeReachability();
    FacebookSignIn& facebook = SignInProviders::facebook();
    // The provider's state carries over between scenes, so a later manager finds it initialised
    // and only reports the app as active. After a failed start the next awake() tries again.
    if (!facebook.isInitialized()) {
        Engine& e = engine();
        // Neither callback may outlive this scene's manager by reaching it: they hold the engine.
        facebook.init(
            [] {
                FacebookSignIn& fb = SignInProviders::facebook();
                if (fb.isInitialized()) {
                    fb.activateApp();
                } else {
                    Log::info("FB SDK 초기화 실패");
                }
            },
            [&e](bool gameShown) { e.setTimeScale(gameShown ? 1.0f : 0.0f); });
    } else {
        facebook.activateApp();
    }
    SignInProviders::google().activate(true);
    // Restores the kind chosen in an earlier scene; start() and the buttons branch on it.
    login = record().login;
}

void LoginManager::start() {
    show("GGbtn", inScene("menu") && login == kGoogleLogin);
    if (inScene("title")) {
        ShowIcon();
        LoadKey();
        // Provider sessions left from before are closed on the title; GoogleLogin() would
        // otherwise skip the provider's sign-in and reuse the old account. The saved kind stays,
        // so its icon still shows.
        if (SignInProviders::google().isAuthenticated()) SignInProviders::google().signOut();
        if (SignInProviders::facebook().isLoggedIn()) SignInProviders::facebook().logOut();
    }
    show("CHK", record().CHK == 1);
    if (inScene("menu")) startMenuOrGame(true);
    if (inScene("Game")) startMenuOrGame(false);
}

// `menu` adds the profile request, the one difference between the two scenes. A lost provider
// session shows the error but does not stop the loading; only the backend session decides that.
void LoginManager::startMenuOrGame(bool menu) {
    if ((login == kGoogleLogin && !SignInProviders::google().isAuthenticated()) ||
        (login == kFacebookLogin && !SignInProviders::facebook().isLoggedIn())) {
        showError();
    }
    // Account kinds run from 1 to 3. With kNoLogin (0) nothing is loaded, and the missing backend
    // session raises no error.
    if (login < kGuestLogin || login > kFacebookLogin) return;
    if (!loggedIn()) {
        showError();
        return;
    }
    if (menu) GetPlayerProfile();
    if (WalletLoader::current) {
        WalletLoader::current->GetInventory();
        WalletLoader::current->DataText();
    }
    if (RecordsLoader::current) RecordsLoader::current->ScoreLoad();
}

void LoginManager::onDestroy() {
    *alive_ = false;
    // With the pointer dropped, weak copies fail to lock, which silences provider and probe
    // callbacks still waiting.
    alive_.reset();
    // Each pointer is cleared only while it still names this object: another scene's manager may
    // already have taken it over in its own awake().
    if (instance == this) instance = nullptr;
    if (ConnectionStatus::current == this) ConnectionStatus::current = nullptr;
    if (AccountSession::current == this) AccountSession::current = nullptr;
}

void LoginManager::onApplicationPause(bool paused) {
    // Back from the background: ask the backend again, so the shell's check reads a fresh answer
    // next time and a lost connection shows at once where the shell looks for one.
    if (!paused && (inScene("menu") || inScene("Game"))) probeReachability();
}

void LoginManager::ShowIcon() {
    if (login < kGuestLogin || login > kFacebookLogin) return;
    show("GuestIcon", login == kGuestLogin);
    show("GoogleIcon", login == kGoogleLogin);
    show("FacebookIcon", login == kFacebookLogin);
}

// Starts the sign-in for the kind already chosen; without one it opens the chooser instead. The
// old backend session is dropped first, so a failed sign-in does not leave the previous account in
// use.
void LoginManager::StratBtn() {
    if (BackendClient* backend = OnlineServices::existing()) backend->ForgetAllCredentials();
    GameData& data = record();
    if (login == kGoogleLogin || login == kFacebookLogin) {
        // The e-mail goes into the record at each start, under separate entries for Google and
        // Facebook, whatever the remember-me setting.
        emailText = fieldText("inputEmail");
        passText = fieldText("inputPass");
        (login == kGoogleLogin ? data.GGKeyEmail : data.FBKeyEmail) = emailText;
        // A password is kept only where the player asked for it to be remembered.
        if (data.CHK == 1) (login == kGoogleLogin ? data.GGKeyPass : data.FBKeyPass) = passText;
        if (login == kGoogleLogin) {
            GoogleLogin();
        } else {
            FaceBookLogin();
        }
    }
    if (data.CHK == 1) LoadKey();
    if (login == kNoLogin) show("ConnectUI", true);
    if (login == kGuestLogin) {
        show("ConnectUI", false);
        Login1();
    }
    ShowIcon();
}

void LoginManager::GuestSelect() {
    setKind(kGuestLogin);
    ShowIcon();
    show("ConnectUI", false);
    Login1();
}

void LoginManager::GoogleSelect() {
    linkedSelect(kGoogleLogin);
}

void LoginManager::FaceBookSelect() {
    linkedSelect(kFacebookLogin);
}

// setKind() comes first because ShowIcon(), LoginMenu() and StratBtn() take the kind from `login`,
// not from the parameter.
void LoginManager::linkedSelect(int kind) {
    setKind(kind);
    ShowIcon();
    show("ConnectUI", false);
    // A stand-in asks for the account in its own panel: the e-mail form (whose fields stay,
    // empty) would be a second form that nothing reads, so the sign-in starts at once.
    if (standInProvider(kind)) {
        LoadKey();
        StratBtn();
        return;
    }
    // Here the form only opens; the sign-in waits for StratBtn(), which reads the typed fields.
    showForTyping("LoginUI", "inputEmail");
    LoginMenu();
    LoadKey();
}

bool LoginManager::standInProvider(int kind) {
    if (kind == kGoogleLogin) return SignInProviders::google().asksForAccount();
    if (kind == kFacebookLogin) return SignInProviders::facebook().asksForAccount();
    return false;
}

void LoginManager::LoginMenu() {
    if (login == kGoogleLogin || login == kFacebookLogin) {
        show("GoogleIcon2", login == kGoogleLogin);
        show("FacebookIcon2", login == kFacebookLogin);
    }
}

void LoginManager::GoTitle() {
    if (!inScene("title") && ChangeScene::instance) ChangeScene::instance->InFadeTitle();
}

void LoginManager::Joinmember() {
    const Settings& settings = Settings::current();
    if (login == kGoogleLogin) Browser::open(settings.GoogleJoinPage);
    if (login == kFacebookLogin) Browser::open(settings.FacebookJoinPage);
}

// Holds a value whether signed in or not, so it never reads as "unknown" in describe(), and the
// same goes for facebookSignedIn().
std::optional<bool> LoginManager::googleSignedIn() const {
    return SignInProviders::google().isAuthenticated();
}

std::optional<bool> LoginManager::facebookSignedIn() const {
    return SignInProviders::facebook().isLoggedIn();
}

// Ends the backend session only: provider sessions and the saved kind stay.
void LoginManager::PlayfabLogout() {
    if (BackendClient* backend = OnlineServices::existing()) backend->ForgetAllCredentials();
}

void LoginManager::RateUs() {
    Browser::open("market://details?id=" + Settings::current().StorePackageId);
}

void LoginManager::LoginError() {
    loginerror = 1;
}

void LoginManager::describe(Binder& b) {
    const std::pair<const char*, void (LoginManager::*)()> handlers[] = {
        {"ShowIcon", &LoginManager::ShowIcon},
        {"StratBtn", &LoginManager::StratBtn},
        {"GuestSelect", &LoginManager::GuestSelect},
        {"GoogleSelect", &LoginManager::GoogleSelect},
        {"FaceBookSelect", &LoginManager::FaceBookSelect},
        {"LoginMenu", &LoginManager::LoginMenu},
        {"Login1", &LoginManager::Login1},
        {"PlayerRegister", &LoginManager::PlayerRegister},
        {"RePlayerRegister", &LoginManager::RePlayerRegister},
        {"PlayerLogin", &LoginManager::PlayerLogin},
        {"NewGuest", &LoginManager::NewGuest},
        {"GoogleLogin", &LoginManager::GoogleLogin},
        {"FaceBookLogin", &LoginManager::FaceBookLogin},
        {"LoginCallback", &LoginManager::LoginCallback},
        {"GGPlayFabLogin", &LoginManager::GGPlayFabLogin},
        {"FBPlayFabLogin", &LoginManager::FBPlayFabLogin},
        {"GGPlayFabRegister", &LoginManager::GGPlayFabRegister},
        {"FBPlayFabRegister", &LoginManager::FBPlayFabRegister},
        {"LoginPlayfab", &LoginManager::LoginPlayfab},
        {"NickChk", &LoginManager::NickChk},
        {"DisplaynameSet", &LoginManager::DisplaynameSet},
        {"PlayFabRegister", &LoginManager::PlayFabRegister},
        {"nameChk", &LoginManager::nameChk},
        {"GetPlayerProfile", &LoginManager::GetPlayerProfile},
        {"GetStart", &LoginManager::GetStart},
        {"SaveKey", &LoginManager::SaveKey},
        {"DelKey", &LoginManager::DelKey},
        {"LoadKey", &LoginManager::LoadKey},
        {"GoTitle", &LoginManager::GoTitle},
        {"Joinmember", &LoginManager::Joinmember},
        {"PlayfabLogout", &LoginManager::PlayfabLogout},
        {"RateUs", &LoginManager::RateUs},
        {"LoginError", &LoginManager::LoginError},
        {"GetRankList", &LoginManager::GetRankList},
        {"GetTimeAttackList", &LoginManager::GetTimeAttackList},
        {"GetVantorList", &LoginManager::GetVantorList},
        {"CloseLeaderboardPanel", &LoginManager::CloseLeaderboardPanel},
    };
    // The init-capture copies the member pointer into the handler, which may run long after the
    // local table is gone. Before C++20 a structured binding cannot be captured by its plain name.
    for (const auto& [name, method] : handlers)
        b.handler(name, [this, method = method] { (this->*method)(); });

    // Scene content around the flow: the shell's hand-off at quit, the remember-me box as one
    // toggle, and closing the panels.
    b.handler("ForgetAllCredentials", [this] { PlayfabLogout(); });
    // The box is redrawn from the record after the change, so it shows the state the record really
    // holds.
    b.handler("ToggleKey", [this] {
        if (record().CHK == 1) {
            DelKey();
        } else {
            SaveKey();
        }
        show("CHK", record().CHK == 1);
    });
    b.handler("CloseError", [this] { show("ErrorUI", false); });
    b.handler("CloseGuestGone", [this] { show("GuestGoneUI", false); });
    b.handler("CreateNewAccount", [this] { CreateNewAccount(); });
    b.handler("OtherAccount", [this] { OtherAccount(); });
    b.handler("CloseNickError", [this] { show("NickErrorUI", false); });
    b.handler("CloseLogin", [this] { show("LoginUI", false); });
    b.handler("CloseConnect", [this] { show("ConnectUI", false); });
    // The title's kind icon: another kind of account can be chosen.
    b.handler("OpenConnect", [this] { show("ConnectUI", true); });

    b.field("login", login);
    b.field("emailText", emailText);
    b.field("passText", passText);
    b.field("FBID", FBID);
    b.field("displayname", displayname);
    b.field("myname", myname);
    b.field("randomno", randomno);
    b.field("RandomID", RandomID);
    b.field("RandomName", RandomName);
    b.field("loginerror", loginerror);
    b.field("rank", rank);
    b.field("timeresult", timeresult);
    // What the shell reads on the way back from the background (AccountSession), for the
    // scripts; "unknown" until known.
    auto known = [](std::optional<bool> v) { return v ? FieldTable::format(*v) : "unknown"; };
    // Worked out at each read through a callback, so scripts see the present state rather than a
    // copy from the time of describe().
    b.fields().addReadOnly("reachable", [this, known] { return known(reachable_); });
    b.fields().addReadOnly("googleSignedIn", [this, known] { return known(googleSignedIn()); });
    b.fields().addReadOnly("facebookSignedIn", [this, known] { return known(facebookSignedIn()); });
    b.fields().addReadOnly("loggedIn", [this] { return FieldTable::format(loggedIn()); });
}

}  // namespace vantor
