#pragma once
// The desktop's stand-ins for Google Play Games and Facebook login, which a desktop does not
// have. Signing in shows a panel of the game's own, clearly labelled as the offline stand-in,
// where the player types a provider account name; the provider user id is derived from that
// name, so the same name reaches the same backend account on any machine. The panel offers
// the name last signed in with for that provider, and its footer says where progress goes
// (this computer, or the game server of BackendUrl). Cancelling is a failed sign-in. Achievements
// and scores are kept per user in the preferences and listed on the stand-in's own achievements and
// leaderboard panels.
//
// The panels are scene objects (the scene part Login/providers.json): ProviderSignInUI with
// ProviderSignInGoogle / ProviderSignInFacebook (the heading of each provider),
// ProviderAccountInput and ProviderSignInHint; PlayGamesUI with PlayGamesAchievementsTitle /
// PlayGamesLeaderboardTitle and the list PlayGamesList. Their buttons call the handlers of
// OfflineProviderPanels.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "online/FacebookSignIn.h"
#include "online/GoogleSignIn.h"

namespace vantor {

class Engine;

// The account-name panel both stand-ins share.
class DesktopSignInPanel {
public:
    using Answer = std::function<void(std::optional<std::string> accountName)>;
    static DesktopSignInPanel* instance;

    explicit DesktopSignInPanel(Engine& engine);
    ~DesktopSignInPanel();

    // Shows the panel headed for `provider` ("Google" or "Facebook"); false (and no answer)
    // when the scene has no such panel.
    bool ask(const std::string& provider, Answer answer);
    // The buttons: the typed name when it is a valid account name (else a hint, panel stays),
    // or no name. A confirmed name is remembered for the provider.
    void confirm();
    void cancel();

    // The name last confirmed for `provider` on this computer (empty: none yet).
    std::string rememberedName(const std::string& provider) const;

    // 3 to 16 letters or digits: the backend's user names are built from it.
    static bool validAccountName(const std::string& name);
    // Stable ids from a name (letter case ignored): "g" and 16 hex digits for Google Play
    // Games, 16 decimal digits for Facebook.
    static std::string googleUserId(const std::string& name);
    static std::string facebookUserId(const std::string& name);

    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
    Answer pending_;
    std::string provider_;
};

class DesktopGoogleSignIn : public GoogleSignIn {
public:
    explicit DesktopGoogleSignIn(DesktopSignInPanel& panel) : panel_(panel) {}
    void activate(bool) override {}
    bool isAuthenticated() const override { return !id_.empty(); }
    void authenticate(Done done) override;
    void signOut() override;
    std::string userId() const override { return id_; }
    std::string userName() const override { return name_; }
    bool asksForAccount() const override { return true; }
    void reportProgress(const std::string& achievementId, double progress, Done done) override;
    void reportScore(long score, const std::string& leaderboardId, Done done) override;
    void showAchievementsUI() override;
    void showLeaderboardUI() override;

    static constexpr std::size_t kScoresKept = 10;

private:
    std::vector<std::string> stored(const std::string& what) const;
    void store(const std::string& what, const std::vector<std::string>& values);
    void showList(const char* heading, const std::vector<std::string>& lines);

    DesktopSignInPanel& panel_;
    std::string id_, name_;
};

class DesktopFacebookSignIn : public FacebookSignIn {
public:
    explicit DesktopFacebookSignIn(DesktopSignInPanel& panel) : panel_(panel) {}
    void init(InitDone onInitComplete, HideHandler onHide) override;
    void activateApp() override {}
    bool isInitialized() const override { return initialized_; }
    bool isLoggedIn() const override { return !id_.empty(); }
    void logInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginDone done) override;
    void logOut() override {
        id_.clear();
        name_.clear();
    }
    std::string accessTokenUserId() const override { return id_; }
    bool asksForAccount() const override { return true; }
    std::string accountName() const override { return name_; }

private:
    DesktopSignInPanel& panel_;
    HideHandler onHide_;
    bool initialized_ = false;
    std::string id_, name_;
};

// The stand-ins as the game's sign-in providers, for as long as this object lives (main and the
// player run hold one beside the engine).
class DesktopSignInProviders {
public:
    explicit DesktopSignInProviders(Engine& engine);
    ~DesktopSignInProviders();
    DesktopSignInProviders(const DesktopSignInProviders&) = delete;
    DesktopSignInProviders& operator=(const DesktopSignInProviders&) = delete;

private:
    DesktopSignInPanel panel_;
};

// The handlers of the stand-in panels' buttons.
class OfflineProviderPanels : public Component {
public:
    const char* className() const override { return "OfflineProviderPanels"; }
    bool isManager() const override { return true; }
    void describe(Binder& binder) override;
};

}  // namespace vantor
