#pragma once
// The menu's twelve achievements: loads the claimed flags and the watched-ads count from the
// backend, fills the bars and texts of the achievement screen from the score records, shows a
// claim button for every goal reached and not yet claimed (and the marker Chk beside the
// screen's button while one is), and pays a claim once the backend has recorded it. The first
// check of a menu visit reveals the menu; so does a load that fails or a player who is not
// signed in, so the menu never stays dark. The rules are in AchievementRules.h.
//
// Widgets found by name, per goal (AchievementRules.h names them): the bar (a Slider), its
// text, the claim button and the claimed mark; AdCountTxt and AdCount2Txt for the
// advertisements; Chk; RewardUI with Reward1..Reward3 (RewardPanel.h).
//
// The records come from ScoreManager and the star total from VantorUIManager (their
// instances); while the scene has neither, their goals show no progress. Platform
// achievements go through GoogleManager (Google Play Games players only), the error panel
// through LoginManager, the refreshed balance and counts through RubyManager.
//
// Every reward is owed from the claim on (OwedCredits.h, kept in the save record), to the
// account signed in at the claim: the rubies, or the magic set's eight free items one by one.
// It is asked for once the flag is stored, again every kCreditRetrySeconds while the menu is
// open, and at the next menu, in this run or a later one, once the flags have loaded, while
// that account is signed in; each part counts, and the entry goes, only when the backend
// confirmed it. Every try of one part carries the same request id (X-Request-Id), so a credit
// whose reply was lost is not applied twice by the retry.

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/SceneReveal.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "progression/AchievementRules.h"
#include "progression/OwedCredits.h"

namespace vantor {

struct BackendError;

class AchieveManager : public Component, public RevealHolder {
public:
    static AchieveManager* instance;
    // An owed ruby credit the backend refused is asked again this often while the menu is open.
    static constexpr double kCreditRetrySeconds = 3.0;
    // The pause between the flags arriving and the check.
    static constexpr double kCheckDelaySeconds = 0.1;

    const char* className() const override { return "AchieveManager"; }
    bool isManager() const override { return true; }
    void awake() override;
    void start() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    void Load();
    void AchievementChk();
    void UIChk();
    // Mission1OK ... FindRubyOK: claims goal `goal` (an index of achievements::goals()).
    void Claim(int goal);
    // SetMission1 ... SetAD: writes the goal's claimed flag; `done` hears whether it was stored
    // while this manager lives, `settle` in any case (also after the scene has gone).
    void SetFlag(int goal, std::function<void(bool stored)> done = {},
                 std::function<void(bool stored)> settle = {});
    // Asks the backend for the next owed reward part of the signed-in account.
    void payOwedCredits();
    // One more video watched (ADViewCount is the menu's handler): kept in the save record for
    // the account signed in, and added to the backend's count by the menu's manager, now or at
    // the next menu.
    static void countAdView();
    void ADViewCount();

    int progress(int goal) const { return progress_[static_cast<size_t>(goal)]; }
    int flag(int goal) const { return flags_[static_cast<size_t>(goal)]; }
    int adview() const { return adview_; }
    bool claimPending(int goal) const { return pending_[static_cast<size_t>(goal)]; }

private:
    using Reply = std::function<void(const nlohmann::json&)>;
    using Failure = std::function<void(const BackendError&)>;
    // `settle`, when given, hears the outcome even after this manager is gone.
    void send(const std::string& call, nlohmann::json request, Reply onSuccess, Failure onError,
              std::function<void(bool ok)> settle = {});
    bool loggedIn() const;
    void revealMenu();
    Routine checkAfterLoad();
    achievements::Sources gatherSources();
    void showProgress(int goal);
    void showAdCount();
    void settleOwedCredits();
    void payPart(const achievements::OwedPart& due);
    void creditAnswered(bool credited);
    void retryCredit();
    void sendAdCount();

    GameObject* object(const std::string& name) const;
    void show(const std::string& name, bool visible) const;
    void setText(const std::string& name, const std::string& text) const;

    std::array<int, achievements::kGoals> progress_{};
    std::array<int, achievements::kGoals> flags_{};
    std::array<bool, achievements::kGoals> pending_{};
    int adview_ = 0;
    int loadchk = 0;
    bool revealed_ = false;
    bool creditRetryDue_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    // Requests whose answers settle the owed credits, seen by every menu of the run: an answer
    // may come after the menu that asked has gone, and the next one must neither ask again
    // meanwhile nor judge the claim before it. Each token lives in its request's handlers, so
    // it ends with them (answered, or dropped with the client).
    static std::weak_ptr<std::string> creditInFlight_;
    // The count's read and write, one at a time for the whole run, like the credits.
    static std::weak_ptr<std::string> adCountInFlight_;
    static std::vector<std::weak_ptr<std::string>> flagWritesInFlight_;
    static bool flagWriteInFlight(const std::string& key);
};

void registerAchieveManager(Engine& engine);

}  // namespace vantor
