#include "progression/AchieveManager.h"

#include "app/ChangeScene.h"
#include "app/DataController.h"
#include "economy/RewardPanel.h"
#include "economy/RubyManager.h"
#include "economy/ShopRules.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Widgets.h"
#include "online/BackendCall.h"
#include "online/BackendClient.h"
#include "online/GoogleManager.h"
#include "online/LoginCredentials.h"
#include "online/LoginManager.h"
#include "online/OnlineServices.h"
#include "progression/OwedCredits.h"
#include "progression/ScoreManager.h"
#include "progression/UnsentViews.h"
#include "progression/VantorUIManager.h"

namespace vantor {

AchieveManager* AchieveManager::instance = nullptr;
std::weak_ptr<std::string> AchieveManager::creditInFlight_;
std::weak_ptr<std::string> AchieveManager::adCountInFlight_;
std::vector<std::weak_ptr<std::string>> AchieveManager::flagWritesInFlight_;

namespace {

using achievements::Flag;
using achievements::Goal;
using achievements::goals;
using achievements::kGoals;
using achievements::OwedCredits;
using achievements::UnsentViews;
using nlohmann::json;

constexpr int kRubies20 = 20;
constexpr int kRubies100 = 100;

const Goal& goalAt(int goal) {
    return goals()[static_cast<size_t>(goal)];
}

std::string named(const Goal& goal, const char* suffix) {
    return std::string(goal.object) + suffix;
}

// The rubies a claim of `goal` pays; 0 for the magic set.
int rubiesOf(const Goal& goal) {
    switch (goal.reward) {
        case achievements::Reward::Ruby20:
            return kRubies20;
        case achievements::Reward::Ruby100:
            return kRubies100;
        case achievements::Reward::MagicSet:
            return 0;
    }
    return 0;
}

// The backend confirms a reward in this many answers: one credit, or one grant per item.
int partsOf(const Goal& goal) {
    return goal.reward == achievements::Reward::MagicSet ? shop::kMagicItems : 1;
}

std::optional<int> goalWithKey(const std::string& key) {
    for (int i = 0; i < kGoals; ++i) {
        if (key == goalAt(i).key) return i;
    }
    return std::nullopt;
}

// The account an owed reward is claimed by and paid to: the player id of the current login.
std::string signedInPlayer() {
    const BackendClient* backend = OnlineServices::existing();
    return backend ? backend->signedInPlayerId() : std::string();
}

OwedCredits owedCredits() {
    return OwedCredits::fromText(DataController::Instance().gameData().owedRubies);
}

// Saved at once: the point of the record is to outlive a game that closes next.
void keepOwedCredits(const OwedCredits& owed) {
    GameData& data = DataController::Instance().gameData();
    std::string text = owed.text();
    if (data.owedRubies == text) return;
    data.owedRubies = std::move(text);
    DataController::Instance().SaveGameData();
}

// The text of a player-data key in a GetUserData reply; nullopt when the key is missing.
std::optional<std::string> dataValue(const json& data, const char* key) {
    const auto all = data.find("Data");
    if (all == data.end() || !all->is_object()) return std::nullopt;
    const auto entry = all->find(key);
    if (entry == all->end() || !entry->is_object()) return std::nullopt;
    const auto value = entry->find("Value");
    if (value == entry->end() || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

}  // namespace

void AchieveManager::awake() {
    instance = this;
    RevealHolder::menu = this;
}

void AchieveManager::start() {
    // Nobody loads the records of a player who is not signed in, so nobody would ask for the
    // check either: reveal the menu now. A scene without a score manager asks by itself.
    if (!loggedIn()) {
        revealMenu();
    } else if (!ScoreManager::instance) {
        Load();
    }
}

void AchieveManager::onDestroy() {
    *alive_ = false;
    alive_.reset();
    if (instance == this) instance = nullptr;
    if (RevealHolder::menu == this) RevealHolder::menu = nullptr;
}

GameObject* AchieveManager::object(const std::string& name) const {
    return engine().findAny(name);
}

void AchieveManager::show(const std::string& name, bool visible) const {
    if (GameObject* o = object(name)) o->setActive(visible);
}

void AchieveManager::setText(const std::string& name, const std::string& text) const {
    if (GameObject* o = object(name)) {
        if (auto* t = o->getComponentInChildren<Text>()) t->text = text;
    }
}

bool AchieveManager::loggedIn() const {
    BackendClient* backend = OnlineServices::existing();
    return backend && backend->IsClientLoggedIn();
}

void AchieveManager::send(const std::string& call, json request, Reply onSuccess, Failure onError,
                          std::function<void(bool ok)> settle) {
    callBackend(*this, alive_, call, std::move(request), std::move(onSuccess), std::move(onError),
                std::move(settle));
}

void AchieveManager::revealMenu() {
    if (revealed_) return;
    revealed_ = true;
    if (ChangeScene::instance) ChangeScene::instance->OutFade();
}

void AchieveManager::Load() {
    if (!loggedIn()) {
        Log::info("로그인 실패");
        revealMenu();
        return;
    }
    send(
        "GetUserData", json::object(),
        [this](const json& data) {
            for (int i = 0; i < kGoals; ++i)
                flags_[static_cast<size_t>(i)] =
                    achievements::flagValue(dataValue(data, goalAt(i).key));
            const int views = achievements::flagValue(dataValue(data, "adview"));
            adview_ = views < 0 ? 0 : views;
            settleOwedCredits();
            payOwedCredits();
            sendAdCount();  // the views watched on the board, or before a load got through
            if (loadchk == 1) return;  // the check of an earlier load is on its way
            loadchk = 1;
            engine().startRoutine(*this, checkAfterLoad());
        },
        [this](const BackendError& error) {
            Log::info("데이터 불러오기 실패");
            Log::info(error.GenerateErrorReport());
            // The screen stays empty, but the menu must not stay dark.
            revealMenu();
        });
}

Routine AchieveManager::checkAfterLoad() {
    while (loadchk != 1)
        co_await nextFrame();
    co_await WaitSeconds{kCheckDelaySeconds};
    AchievementChk();
    revealMenu();
    Log::info("업적체크완료");
}

achievements::Sources AchieveManager::gatherSources() {
    achievements::Sources s;
    if (const ScoreManager* scores = ScoreManager::instance) {
        const scores::ScoreRecords& r = scores->records;
        s.practicescore = r.practicescore;
        s.movescore = r.movescore;
        s.timescore = r.timescore;
        s.rankscore = r.rankscore;
        s.score70 = r.score70;
        s.bestcombo = r.bestcombo;
        for (int n = 1; n <= achievements::kCampaignLevels; ++n)
            s.campaign[static_cast<size_t>(n - 1)] = r.campaign[static_cast<size_t>(n)];
    }
    if (const VantorUIManager* map = VantorUIManager::instance) s.starcount = map->starcount;
    s.adview = adview_;
    return s;
}

void AchieveManager::showProgress(int goal) {
    const Goal& g = goalAt(goal);
    const int value = progress_[static_cast<size_t>(goal)];
    if (GameObject* bar = object(g.object)) {
        if (auto* slider = bar->getComponent<Slider>()) {
            slider->maxValue = static_cast<float>(g.barMaximum);
            slider->value = static_cast<float>(achievements::barValue(goal, value));
        }
    }
    if (goal != achievements::kAdView)
        setText(named(g, "Txt"), achievements::progressText(goal, value));
}

void AchieveManager::showAdCount() {
    progress_[achievements::kAdView] = adview_;
    showProgress(achievements::kAdView);
    setText("AdCountTxt", achievements::progressText(achievements::kAdView, adview_));
    setText("AdCount2Txt", std::to_string(adview_));
}

void AchieveManager::AchievementChk() {
    progress_ = achievements::progressOf(gatherSources());
    for (int i = 0; i < kGoals; ++i)
        showProgress(i);
    showAdCount();
    UIChk();
    Log::info("몇번?");
}

void AchieveManager::UIChk() {
    bool anyClaimable = false;
    for (int i = 0; i < kGoals; ++i) {
        const Goal& g = goalAt(i);
        const auto state =
            achievements::rowState(i, progress_[static_cast<size_t>(i)],
                                   achievements::flagOf(flags_[static_cast<size_t>(i)]));
        show(named(g, "Btn"), state == achievements::RowState::Claimable);
        show(named(g, "Chk"), state == achievements::RowState::Claimed);
        anyClaimable = anyClaimable || state == achievements::RowState::Claimable;
    }
    // Hidden by a claim, lit again while another goal waits.
    if (anyClaimable) show("Chk", true);
}

void AchieveManager::SetFlag(int goal, std::function<void(bool stored)> done,
                             std::function<void(bool stored)> settle) {
    const Goal& g = goalAt(goal);
    send(
        "UpdateUserData", {{"Data", {{g.key, "1"}}}},
        [done](const json&) {
            if (done) done(true);
        },
        [done](const BackendError& error) {
            Log::error(error.GenerateErrorReport());
            if (done) done(false);
        },
        std::move(settle));
}

// The flag is written first and the reward paid only once it is stored, so a failed write
// can neither pay twice nor lose the goal: it stays claimable.
void AchieveManager::Claim(int goal) {
    if (goal < 0 || goal >= kGoals) return;
    const size_t at = static_cast<size_t>(goal);
    if (pending_[at]) return;
    const auto state =
        achievements::rowState(goal, progress_[at], achievements::flagOf(flags_[at]));
    if (state != achievements::RowState::Claimable) return;
    pending_[at] = true;
    // Owed before the flag is asked for: a game that closes before the write answers leaves
    // the entry for the next load, where the backend's flag tells whether the claim happened.
    // The entry is the claiming account's, whoever is signed in when the write answers.
    const std::string key = goalAt(goal).key;
    const std::string owner = signedInPlayer();
    OwedCredits owed = owedCredits();
    owed.claimed(key, owner);
    keepOwedCredits(owed);
    auto writing = std::make_shared<std::string>(key);
    std::erase_if(flagWritesInFlight_, [](const auto& w) { return w.expired(); });
    flagWritesInFlight_.push_back(writing);
    // A failed write leaves the entry unconfirmed: whether the flag is stored is read back at
    // the next load, or a claim made again writes it once more.
    auto settle = [writing, owner](bool stored) {
        if (!stored) return;
        OwedCredits owed = owedCredits();
        owed.flagStored(*writing, owner);
        keepOwedCredits(owed);
    };
    SetFlag(
        goal,
        [this, goal, at](bool stored) {
            pending_[at] = false;
            if (!stored) {
                if (LoginManager::instance) LoginManager::instance->showError();
                return;
            }
            flags_[at] = 1;
            showRewardPanel(engine(), achievements::rewardPicture(goalAt(goal).reward));
            show("Chk", false);
            UIChk();
            payOwedCredits();  // the entry the claim made
            const int login = LoginManager::instance ? LoginManager::instance->login
                                                     : DataController::Instance().gameData().login;
            const int platform = goalAt(goal).platformAchievement;
            if (login == kGoogleLogin && platform > 0 && GoogleManager::instance)
                GoogleManager::instance->UnlockAchievement(platform);
            DataController::Instance().SaveGameData();
        },
        std::move(settle));
}

bool AchieveManager::flagWriteInFlight(const std::string& key) {
    for (const auto& writing : flagWritesInFlight_) {
        if (const auto w = writing.lock(); w && *w == key) return true;
    }
    return false;
}

// Entries an earlier run left unconfirmed are judged by the flags just loaded; a claim of this
// run still on its way settles its own entry when it answers.
void AchieveManager::settleOwedCredits() {
    OwedCredits owed = owedCredits();
    const bool changed =
        owed.settle(signedInPlayer(), [this](const std::string& key) -> std::optional<Flag> {
            const auto goal = goalWithKey(key);
            if (!goal || flagWriteInFlight(key)) return std::nullopt;
            return achievements::flagOf(flags_[static_cast<size_t>(*goal)]);
        });
    if (changed) keepOwedCredits(owed);
}

// One part at a time, so one claim is never asked for twice at once; each confirmed one goes
// on to the next. Only the signed-in account's entries are due: another account's claim waits
// for that account to sign in.
void AchieveManager::payOwedCredits() {
    if (!creditInFlight_.expired()) return;  // its answer goes on
    const std::string signedIn = signedInPlayer();
    auto isClaimed = [this](const std::string& key) {
        const auto goal = goalWithKey(key);
        return goal && achievements::flagOf(flags_[static_cast<size_t>(*goal)]) == Flag::Claimed;
    };
    // The request id is kept with the entry before the credit is first asked for, so every try,
    // in this run or a later one, is the one change the backend applies once.
    OwedCredits owed = owedCredits();
    if (owed.giveRequestId(signedIn, isClaimed, BackendClient::newRequestId()))
        keepOwedCredits(owed);
    const auto due = owed.nextDue(signedIn, isClaimed);
    if (due) payPart(*due);
}

// Sent here rather than through RubyManager, whose answers end with its scene: a credit or an
// item that went through after the menu was left must still be counted in its entry (the save
// record keeps it), or the next menu would pay it again.
void AchieveManager::payPart(const achievements::OwedPart& due) {
    if (!OnlineServices::backend()) {
        Log::warning("루비 지급 대기");
        retryCredit();
        return;
    }
    const Goal& goal = goalAt(*goalWithKey(due.key));
    const bool magicSet = goal.reward == achievements::Reward::MagicSet;
    const int parts = partsOf(goal);
    json request = magicSet
                       ? RubyManager::freeMagicRequest(due.part + 1)
                       : json{{"VirtualCurrency", shop::kRubyCurrency}, {"Amount", rubiesOf(goal)}};
    auto credit = std::make_shared<std::string>(due.key);
    creditInFlight_ = credit;
    auto answered = [credit] {
        if (creditInFlight_.lock() == credit) creditInFlight_.reset();
    };
    callBackend(
        *this, keptInTheSaveRecord(), magicSet ? "PurchaseItem" : "AddUserVirtualCurrency",
        std::move(request),
        [due, parts, magicSet, answered](const json&) {
            answered();
            OwedCredits owed = owedCredits();
            const bool complete = owed.paid(due, parts);
            keepOwedCredits(owed);
            Log::info("업적 보상 지급 " + due.key);
            if (magicSet && complete) Log::info("모든마법증정");
            // The new balance or counts; the set's once all its items are in.
            if (RubyManager::instance && (complete || !magicSet)) RubyManager::instance->DataSave();
            if (AchieveManager::instance) AchieveManager::instance->creditAnswered(true);
        },
        [magicSet, answered](const BackendError& error) {
            answered();
            if (magicSet) {
                Log::warning("플레이팹 연결 실패");
                Log::error(error.GenerateErrorReport());
            } else {
                Log::warning("루비 지급 실패");
                Log::info(error.GenerateErrorReport());
            }
            if (LoginManager::instance) LoginManager::instance->showError();
            if (AchieveManager::instance) AchieveManager::instance->creditAnswered(false);
        },
        {}, due.requestId);
}

void AchieveManager::creditAnswered(bool credited) {
    if (credited) {
        payOwedCredits();
    } else {
        retryCredit();
    }
}

void AchieveManager::retryCredit() {
    if (creditRetryDue_) return;
    creditRetryDue_ = true;
    engine().invoke(
        *this, "retryCredit",
        [this] {
            creditRetryDue_ = false;
            payOwedCredits();
        },
        kCreditRetrySeconds);
}

namespace {

UnsentViews unsentViews() {
    return UnsentViews::fromText(DataController::Instance().gameData().unsentAdViews);
}

void keepUnsentViews(const UnsentViews& unsent) {
    GameData& data = DataController::Instance().gameData();
    std::string text = unsent.text();
    if (data.unsentAdViews == text) return;
    data.unsentAdViews = std::move(text);
    DataController::Instance().SaveGameData();
}

}  // namespace

// Counted in the save record first, in any scene: the board has no achievement screen, and the
// count is not known before the flags have loaded (or at all when their load failed).
void AchieveManager::countAdView() {
    UnsentViews unsent = unsentViews();
    unsent.add(signedInPlayer());
    keepUnsentViews(unsent);
    if (instance) instance->sendAdCount();
}

void AchieveManager::ADViewCount() {
    countAdView();
}

// The count the backend holds is read just before it is written, so the write adds what this
// device watched to whatever is there (another device's views, a count this menu never
// loaded): it never goes down. The views leave the record when the write is confirmed, also
// after the menu has gone.
void AchieveManager::sendAdCount() {
    if (!adCountInFlight_.expired() || !loggedIn()) return;
    const std::string owner = signedInPlayer();
    UnsentViews unsent = unsentViews();
    unsent.takeOver(owner);
    keepUnsentViews(unsent);
    const int views = unsent.of(owner);
    if (views <= 0 || !OnlineServices::backend()) return;
    auto token = std::make_shared<std::string>("adview");
    adCountInFlight_ = token;
    auto failed = [token](const BackendError& error) {
        Log::info(error.GenerateErrorReport());  // kept in the record for the next view or menu
    };
    callBackend(
        *this, keptInTheSaveRecord(), "GetUserData", {{"Keys", {"adview"}}},
        [token, owner, views, failed](const json& data) {
            const int total = achievements::countToWrite(
                achievements::flagValue(dataValue(data, "adview")), views);
            callBackend(
                nullptr, keptInTheSaveRecord(), "UpdateUserData",
                {{"Data", {{"adview", std::to_string(total)}}}},
                [token, owner, views, total](const json&) {
                    UnsentViews unsent = unsentViews();
                    unsent.sent(owner, views);
                    keepUnsentViews(unsent);
                    adCountInFlight_.reset();
                    if (AchieveManager* menu = instance) {
                        menu->adview_ = total;
                        menu->showAdCount();
                        menu->UIChk();
                        menu->sendAdCount();  // views counted meanwhile
                    }
                },
                failed);
        },
        failed);
}

void AchieveManager::describe(Binder& b) {
    b.handler("Load", [this] { Load(); });
    b.handler("AchievementChk", [this] { AchievementChk(); });
    b.handler("UIChk", [this] { UIChk(); });
    b.handler("ADViewCount", [this] { ADViewCount(); });
    for (int i = 0; i < kGoals; ++i) {
        const Goal& g = goalAt(i);
        b.handler(g.claimHandler, [this, i] { Claim(i); });
        b.handler(g.flagWriter, [this, i] { SetFlag(i); });
        if (i != achievements::kAdView) b.field(g.progressField, progress_[static_cast<size_t>(i)]);
        b.field(g.flagField, flags_[static_cast<size_t>(i)]);
    }
    b.field("adview", adview_);
    b.field("loadchk", loadchk);
    b.fields().addReadOnly("pendingClaims", [this] {
        int count = 0;
        for (bool p : pending_)
            count += p ? 1 : 0;
        return std::to_string(count);
    });
}

namespace {

// The saved entries as a script can expect them, whatever player id the server gave: their
// keys with the parts given and the unconfirmed mark, of every account or of the one signed in.
std::string owedKeys(bool signedInOnly) {
    const OwedCredits owed = owedCredits();
    return (signedInOnly ? owed.ofOwner(signedInPlayer()) : owed).keysText();
}

}  // namespace

void registerAchieveManager(Engine& engine) {
    engine.registerComponent("AchieveManager",
                             [](const json&) { return std::make_unique<AchieveManager>(); });
    engine.addFieldProvider("OwedCredits", [](FieldTable& table) {
        table.addReadOnly("keys", [] { return owedKeys(false); });
        table.addReadOnly("signedIn", [] { return owedKeys(true); });
    });
    // The watched videos the backend's count lacks: of the account signed in, and of all.
    engine.addFieldProvider("UnsentViews", [](FieldTable& table) {
        table.addReadOnly("signedIn",
                          [] { return std::to_string(unsentViews().of(signedInPlayer())); });
        table.addReadOnly("all", [] { return unsentViews().text(); });
    });
}

}  // namespace vantor
