#pragma once
// The player's backend account: which kind it is (guest, Google Play Games, Facebook), its
// creation on first use, the login when the title's start button is pressed, the display name
// of a new linked player, the profile shown in the menu, and the connection-error panel that
// every backend failure shows. One lives in each of the title, menu and Game scenes; what it
// does when its scene starts depends on the scene.
//
// Its panels are scene objects found by name (Login/*.json): ConnectUI, LoginUI with the
// fields inputEmail and inputPass and the tick CHK, NickNameUI with inputDisplay, NickErrorUI,
// ErrorUI, waitUI, connectState, GuestIcon / GoogleIcon / FacebookIcon, GoogleIcon2 /
// FacebookIcon2, GGbtn, displaynameTxt and PlayerIdTxt. A scene leaves out what it does not use.
//
// Hand-offs to managers that other parts of the game own go through that manager when its
// scene has one and are skipped otherwise: ScoreManager.SetPlayerData / SetStat / ScoreLoad,
// RubyManager.GetInventory / DataText. ScoreManager writes a new player's data and hands back
// 2 s later (PlayerLogin for a guest, NickChk after a display name); a scene without one goes
// on by itself after the same pause.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/AccountSession.h"
#include "board/BoardServices.h"
#include "engine/Component.h"
#include "online/GuestRegistration.h"
#include "online/LeaderboardRows.h"

namespace vantor {

struct BackendCredentials;
struct BackendError;
class InputField;

class LoginManager : public Component, public ConnectionStatus, public AccountSession {
public:
    static LoginManager* instance;
    // The hand-back delay of a scene without a ScoreManager.
    static constexpr double kHandBackSeconds = 2.0;
    // The reachability probe: short, and its answer never waits for a frame.
    static constexpr int kProbeMilliseconds = 3000;

    const char* className() const override { return "LoginManager"; }
    bool isManager() const override { return true; }
    void awake() override;
    void start() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void describe(Binder& binder) override;
    bool connectionLost() const override { return loginerror == 1; }

    // Account kind (0 none, 1 guest, 2 Google Play Games, 3 Facebook) and the state the flow keeps.
    int login = 0;
    std::string emailText, passText;
    std::string FBID;
    std::string displayname;
    std::string myname;
    int randomno = 0;
    std::string RandomID, RandomPW, RandomName;
    int loginerror = 0;
    int rank = 0, timeresult = 0;

    // Title and menu controls.
    void ShowIcon();
    void StratBtn();
    void GuestSelect();
    void GoogleSelect();
    void FaceBookSelect();
    void LoginMenu();
    void Login1();
    // Guest account.
    void PlayerRegister();
    void RePlayerRegister();
    void PlayerLogin();
    // GuestGoneUI: the server no longer has the stored guest account; a new guest replaces it.
    void NewGuest();
    // Linked accounts.
    void GoogleLogin();
    void FaceBookLogin();
    void LoginCallback();
    void GGPlayFabLogin();
    void FBPlayFabLogin();
    void GGPlayFabRegister();
    void FBPlayFabRegister();
    void LoginPlayfab();
    // A stand-in's account that the backend does not have yet (ProviderNewAccountUI with
    // ProviderNewAccountName): made only once confirmed; or back to the account name.
    void CreateNewAccount();
    void OtherAccount();
    // Display name and profile.
    void NickChk();
    void DisplaynameSet();
    void PlayFabRegister();
    void nameChk();
    void GetPlayerProfile();
    void GetStart();
    // Remember-me.
    void SaveKey();
    void DelKey();
    void LoadKey();
    // Others.
    void GoTitle();
    void Joinmember();
    void PlayfabLogout();
    void RateUs();
    void LoginError();
    // The ranking panel (LoginLeaderboard.cpp): leaderboardPanel, its rows made from the
    // template listingTemplate under listingContainer, the tab marks TimeAttackTabOn and
    // VantorTabOn, and rankingEmpty for a ranking without entries.
    void GetRankList();
    void GetTimeAttackList();
    void GetVantorList();
    void CloseLeaderboardPanel();
    void OnErrorLeaderboard(const BackendError& error);
    // Fetches `playerId`'s stored game of `statistic` and opens it on the board to watch.
    void watchStoredGame(const std::string& playerId, const std::string& statistic,
                         const std::string& shownName);

    // Shows the connection-error panel (hiding the waiting one); `animate` restarts its "start".
    void showError(bool animate = false);

    // Last answer of the reachability probe; nullopt before the first.
    std::optional<bool> reachable() const override { return reachable_; }
    std::optional<bool> googleSignedIn() const override;
    std::optional<bool> facebookSignedIn() const override;
    void ForgetAllCredentials() override { PlayfabLogout(); }

private:
    using Success = std::function<void(const nlohmann::json& data)>;
    using Failure = std::function<void(const BackendError& error)>;

    // Sends a backend call; the handlers run only while this manager exists. With no backend
    // at all, `onError` runs on the next frame with a transport error.
    void request(const std::string& name, nlohmann::json body, Success onSuccess, Failure onError);
    // A callback that runs `f` only while this manager exists.
    std::function<void()> guarded(std::function<void()> f);

    // The guest registration under way (GuestRegistration.h).
    struct PendingGuest {
        int number = 0;
        std::string secret;
        int numbersDrawn = 0;
        bool sentBefore = false;  // sent, and no reply came
    };
    bool drawGuest();
    void registerGuest();
    void checkOwnGuest(const BackendCredentials& guest);
    void goOnWithGuest(const BackendCredentials& guest, guests::Next next);
    void keepGuest(const BackendCredentials& guest);

    void setKind(int kind);
    // Shows a panel with one of its text fields ready for typing.
    void showForTyping(const std::string& panel, const std::string& fieldName);
    void linkedSelect(int kind);
    static bool standInProvider(int kind);
    void linkedLogin(int kind);
    void linkedRegister(int kind);
    void probeReachability();
    void startMenuOrGame(bool menu);
    // The new account's key set goes to the score records, which hand back to `fallback`; with
    // none to write it, the login goes on to `fallback` itself after the same pause.
    void handBack(const char* fallback);
    bool loggedIn() const;
    void fetchRanking(rankings::Ranking ranking);
    void fillRanking(rankings::Ranking ranking, const std::vector<rankings::Entry>& entries);
    // Asks which rows' players have a stored game, and offers those to watch.
    void offerWatching(rankings::Ranking ranking, unsigned asked);
    void removeRankingRows();
    void showRankingNote(const char* key);

    GameObject* object(const std::string& name) const;
    void show(const std::string& name, bool visible) const;
    void animate(const std::string& name, const std::string& id) const;
    InputField* field(const std::string& name) const;
    std::string fieldText(const std::string& name) const;
    void setFieldText(const std::string& name, const std::string& text) const;
    void setText(const std::string& name, const std::string& text) const;
    bool inScene(const char* name) const;

    std::optional<PendingGuest> guest_;
    std::optional<bool> reachable_;
    unsigned rankingRequest_ = 0;  // the fetch whose reply the panel waits for
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vantor
