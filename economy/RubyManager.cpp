#include "economy/RubyManager.h"

#include <cassert>
#include <string_view>
#include <utility>

#include "app/ChangeScene.h"
#include "app/DataController.h"
#include "app/Settings.h"
#include "economy/ChangesInFlight.h"
#include "economy/InventoryReply.h"
#include "economy/NetworkTime.h"
#include "economy/StaminaManager.h"
#include "economy/TimerClock.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/SceneHelpers.h"
#include "online/BackendCall.h"
#include "online/BackendClient.h"
#include "online/LoginManager.h"
#include "online/OnlineServices.h"

namespace vantor {

RubyManager* RubyManager::instance = nullptr;

namespace {

using nlohmann::json;

// The log lines of what failed, worded as the game has always logged them.
constexpr const char* kInventoryFailed = "인벤토리 불러오기 실패";
constexpr const char* kItemUseFailed = "아이템 사용 실패";
constexpr const char* kRubyUseFailed = "루비 사용 실패";
constexpr const char* kBackendFailed = "플레이팹 연결 실패";

// The pause before each step of the grant routine.
constexpr double kGrantStepSeconds = 0.5;

constexpr const char* kNotices[] = {"LowEnergyUI", "MaxEnergyUI", "LowRubyUI", "MaxMagicUI",
                                    "BuyUI",       "BuyUI2",      "UsedUpUI"};

// How often the changes whose answer was lost are looked at.
constexpr double kAskAgainStepSeconds = 0.5;

// The changes of this run that await their answer, read from the record when the run reads it
// (a change left unanswered by the last run is asked again) and kept there on every change.
shop::ChangesInFlight& changes() {
    static shop::ChangesInFlight list;
    static unsigned long of = 0;
    DataController& data = DataController::Instance();  // made first, so its number is its own
    if (of != DataController::instanceNumber()) {
        of = DataController::instanceNumber();
        list = shop::pendingChangesFrom(data.gameData().pendingChanges);
    }
    return list;
}

void keepChanges() {
    GameData& data = DataController::Instance().gameData();
    const std::string text = shop::pendingChangesText(changes());
    if (text == data.pendingChanges) return;
    data.pendingChanges = text;
    DataController::Instance().SaveGameData();
}

// No answer came, or one that says nothing of the change (a server fault, a rate limit): the
// change may or may not have been applied, and its id makes asking again safe.
bool answerLost(const BackendError& error) {
    return error.httpCode == 0 || error.httpCode == 429 || error.httpCode >= 500;
}

// Splits 0xRRGGBB into channels from 0 to 1: 0x7dff8a gives 125/255, 255/255 and 138/255, about
// 0.49, 1 and 0.54, with full opacity.
constexpr Color rgb(unsigned hex) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
            static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
            1};
}
constexpr Color kCountWhite = rgb(0xffffff);
constexpr Color kCountGreen = rgb(0x7dff8a);
constexpr Color kCountRed = rgb(0xff5a5a);

Color colourOf(shop::CountColour colour) {
    switch (colour) {
        case shop::CountColour::Green:
            return kCountGreen;
        case shop::CountColour::Red:
            return kCountRed;
        case shop::CountColour::White:
            break;
    }
    return kCountWhite;
}

// Builds the names of widgets, handlers and fields, which count from 1: "textMagic" and 2 give
// "textMagic2".
std::string numbered(const char* stem, int n) {
    return stem + std::to_string(n);
}

}  // namespace

RubyManager::RubyManager(std::array<std::string, shop::kMagicItems> magicTexts,
                         std::vector<std::string> balanceTexts, std::string startSound)
    : magicTexts_(std::move(magicTexts)),
      balanceTexts_(std::move(balanceTexts)),
      startSound_(std::move(startSound)),
      alive_(std::make_shared<RubyManager*>(this)) {
    static unsigned long made = 0;
    serial_ = ++made;
}

void RubyManager::awake() {
    instance = this;
    GameStarter::current = this;
    WalletLoader::current = this;
}

void RubyManager::start() {
    engine().startRoutine(*this, askAgain());
}

void RubyManager::onDestroy() {
    alive_.reset();
    if (instance == this) instance = nullptr;
    if (GameStarter::current == this) GameStarter::current = nullptr;
    if (WalletLoader::current == this) WalletLoader::current = nullptr;
}

// ---- backend plumbing ------------------------------------------------------------------------

void RubyManager::send(const std::string& call, json request, Reply onSuccess, const char* failure,
                       std::function<void()> onFailure, bool logReport,
                       const std::string& requestId) {
    callBackend(
        *this, alive_, call, std::move(request), std::move(onSuccess),
        [this, failure, onFailure = std::move(onFailure), logReport](const BackendError& error) {
            backendFailed(failure, error, logReport);
            if (onFailure) onFailure();
        },
        {}, requestId);
}

// ---- changes with a request id ---------------------------------------------------------------

void RubyManager::sendChange(shop::ChangeKind kind, const std::string& call, const json& request,
                             int item, int rubies) {
    shop::PendingChange change;
    change.requestId = BackendClient::newRequestId();
    change.kind = kind;
    change.call = call;
    change.body = request.dump();
    change.item = item;
    change.rubies = rubies;
    if (BackendClient* client = OnlineServices::backend())
        change.owner = client->signedInPlayerId();
    change.askedAtUtc = TimerClock::utcNow().value_or(0);
    if (instance) change.askedIn = instance->serial_;
    changes().add(change);
    keepChanges();
    sendPending(change);
}

void RubyManager::sendPending(const shop::PendingChange& change) {
    BackendClient* client = OnlineServices::backend();
    const std::string id = change.requestId;
    if (!client) {
        changes().settle(id);
        keepChanges();
        Log::warning(failureOf(change.kind));
        if (LoginManager::instance) LoginManager::instance->showError();
        return;
    }
    // The id is the account's: a change is asked for only while its account is signed in.
    if (client->signedInPlayerId() != change.owner) {
        changes().postpone(id, NetworkTime::monotonicSeconds());
        return;
    }
    const std::optional<std::int64_t> now = TimerClock::utcNow();
    if (change.askedAtUtc > 0 && now && *now - change.askedAtUtc > shop::kAskAgainForSeconds) {
        // The backend has forgotten its answer by now and would take it for a new change.
        Log::warning("a change asked for more than a day ago is not asked again: " + change.call +
                     " " + change.body);
        changes().settle(id);
        keepChanges();
        return;
    }
    // The answer is the run's, not the scene's: it is applied in whichever scene shows then.
    client->call(
        change.call, json::parse(change.body),
        [id](const json& data) {
            const shop::PendingChange* found = changes().find(id);
            if (!found) return;
            const shop::PendingChange settled = *found;
            changes().settle(id);
            keepChanges();
            changeApplied(settled, data);
        },
        [id](const BackendError& error) {
            const shop::PendingChange* found = changes().find(id);
            if (!found) return;
            const shop::PendingChange pending = *found;
            Log::warning(failureOf(pending.kind));
            if (answerLost(error)) {
                // Asked again with the same id until its answer comes: the backend applies it
                // once. The player hears of the connection once.
                Log::warning(error.GenerateErrorReport());
                changes().lost(id, NetworkTime::monotonicSeconds());
                if (pending.sendings == 1 && askedHere(pending) && LoginManager::instance)
                    LoginManager::instance->showError();
                return;
            }
            changes().settle(id);
            keepChanges();
            changeRefused(pending, error);
        },
        {}, id);
}

const char* RubyManager::failureOf(shop::ChangeKind kind) {
    switch (kind) {
        case shop::ChangeKind::Consume:
            return kItemUseFailed;
        case shop::ChangeKind::RubySpend:
            return kRubyUseFailed;
        case shop::ChangeKind::MagicPurchase:
        case shop::ChangeKind::EnergyPurchase:
        case shop::ChangeKind::RubyCredit:
            break;
    }
    return kBackendFailed;
}

void RubyManager::changeApplied(const shop::PendingChange& change, const json& data) {
    RubyManager* shown = instance;
    switch (change.kind) {
        case shop::ChangeKind::MagicPurchase:
            Log::info("마법" + std::to_string(change.item) + " 구입 성공 ");
            // Shown once the backend has sold it, so a refused purchase never looks bought.
            if (shown) shown->showPanel("BuyUI", "buy");
            break;
        case shop::ChangeKind::EnergyPurchase:
            if (shown) shown->showPanel("BuyUI2", "buy2");
            addEnergy(change.item);
            break;
        case shop::ChangeKind::RubyCredit:
            break;
        case shop::ChangeKind::RubySpend: {
            const auto balance = data.find("Balance");
            if (!shown || balance == data.end() || !balance->is_number_integer()) return;
            // The balance the rules judge by is the one on screen.
            shown->inventory_.totalRuby = balance->get<int>();
            shown->showBalance();
            return;
        }
        case shop::ChangeKind::Consume:
            Log::info("마법" + std::to_string(change.item) + " 사용 성공");
            if (shown) --shown->inventory_.totalMagic[static_cast<size_t>(change.item - 1)];
            break;
    }
    if (!shown) return;
    shown->DataText();
    shown->DataSave();
}

bool RubyManager::askedHere(const shop::PendingChange& change) {
    return instance && change.askedIn == instance->serial_;
}

void RubyManager::changeRefused(const shop::PendingChange& change, const BackendError& error) {
    RubyManager* shown = instance;
    if (!shown) return;
    if (!askedHere(change)) {
        // Asked on a screen that has gone: no panel over this one. Nothing was counted before
        // the answer, and this screen read its own counts.
        Log::warning(error.GenerateErrorReport());
        return;
    }
    const bool usedUp = change.kind == shop::ChangeKind::Consume &&
                        (error.error == "NoRemainingUses" || error.error == "ItemNotFound");
    const bool broke = (change.kind == shop::ChangeKind::MagicPurchase ||
                        change.kind == shop::ChangeKind::EnergyPurchase) &&
                       error.error == "InsufficientFunds";
    if (usedUp) {
        // The cast was allowed on a count the backend no longer had: the item is used up.
        shown->showPanel("UsedUpUI", "maxmagic");
    } else if (broke) {
        shown->showPanel("LowRubyUI", "lowruby");
    } else {
        shown->backendFailed(failureOf(change.kind), error, false);
    }
    shown->DataLoad();  // the counts as the backend has them
}

Routine RubyManager::askAgain() {
    for (;;) {
        co_await WaitSeconds{kAskAgainStepSeconds};
        for (const shop::PendingChange& change : changes().due(NetworkTime::monotonicSeconds()))
            sendPending(change);
    }
}

int RubyManager::castableMagic(int n) const {
    return totalMagic(n) - changes().count(shop::ChangeKind::Consume, n);
}

int RubyManager::rubiesAvailable() const {
    return inventory_.totalRuby - changes().rubiesOnTheirWay();
}

int RubyManager::changesInFlight() {
    return changes().size();
}

// No retry and no local change: the counts stay what the backend last said.
void RubyManager::backendFailed(const char* failure, const BackendError& error, bool logReport) {
    Log::warning(failure);
    // The short line is logged for each failure, the detailed report when the caller asks for it.
    if (logReport) Log::error(error.GenerateErrorReport());
    // The error panel belongs to the login manager; a scene without one has nowhere to show it.
    if (LoginManager::instance) LoginManager::instance->showError();
}

void RubyManager::showPanel(const char* panel, const char* animation) {
    // Leaves before hiding anything, so a scene without this panel keeps the notice it is showing.
    if (!sceneObject(engine(), panel)) return;
    // The notices share one place on screen: the newest replaces the one still showing.
    for (const char* notice : kNotices) {
        // Compares the text, as two equal literals need not share an address.
        if (std::string_view(notice) != panel) showObject(engine(), notice, false);
    }
    showObject(engine(), panel, true);
    animateObject(engine(), panel, animation);
}

// No value means there is no energy manager, which callers treat differently from an energy of 0.
std::optional<int> RubyManager::energy() {
    if (!StaminaManager::instance) return std::nullopt;
    return StaminaManager::instance->totalEnergy;
}

bool RubyManager::energyUnknown() {
    if (!StaminaManager::instance || StaminaManager::instance->energyKnown()) return false;
    if (LoginManager::instance) LoginManager::instance->showError();
    return true;
}

// ---- inventory -------------------------------------------------------------------------------

void RubyManager::GetInventory() {
    send(
        "GetUserInventory", json::object(),
        [this](const json& data) {
            const auto reply = readInventoryReply(data);
            if (!reply) {
                // The call itself succeeded, hence the status 200, but the reply cannot be read.
                // It is reported as a failure and inventory_ keeps its last counts.
                backendFailed(kInventoryFailed,
                              BackendError::fromReply("/Client/GetUserInventory", 200, data.dump()),
                              true);
                return;
            }
            Log::info("인벤토리 불러오기 성공");
            inventory_ = shop::applyInventoryReply(inventory_, *reply);
            DataText();
        },
        kInventoryFailed);
}

void RubyManager::setCountText(const std::string& name, int count, shop::CountColour colour) {
    // An empty name marks a slot the scene did not fill.
    if (name.empty()) return;
    setObjectText(engine(), name, std::to_string(count));
    setObjectTextColor(engine(), name, colourOf(colour));
}

void RubyManager::showBalance() {
    const std::string balance = shop::rubyText(inventory_.totalRuby);
    setObjectText(engine(), "textRuby", balance);
    for (const std::string& name : balanceTexts_)
        setObjectText(engine(), name, balance);
}

void RubyManager::DataText() {
    showBalance();
    for (int n = 1; n <= shop::kMagicItems; ++n) {
        const int count = totalMagic(n);
        const shop::CountColour colour = shop::countColour(n, count);
        setCountText(numbered("textMagic", n), count, colour);
        setCountText(numbered("_textMagic", n), count, colour);
        // Items count from 1 and the array from 0, so item 1 uses slot 0.
        setCountText(magicTexts_[static_cast<size_t>(n - 1)], count, colour);
    }
}

// Stores nothing itself: it requests the catalogue, whose reply is ignored, and then the
// inventory. The last line redraws the counts at hand, and the inventory's reply redraws them
// again when it is read.
void RubyManager::DataSave() {
    send(
        "GetCatalogItems", {{"CatalogVersion", shop::kMagicCatalog}}, [](const json&) {},
        kBackendFailed);
    GetInventory();
    DataText();
}

void RubyManager::DataLoad() {
    GetInventory();
    DataText();
}

// ---- casts and purchases ---------------------------------------------------------------------

void RubyManager::UseMagic(int n) {
    sendChange(shop::ChangeKind::Consume, "ConsumeItem",
               {{"ItemInstanceId", itemID(n)}, {"ConsumeCount", 1}}, n, 0);
}

void RubyManager::BuyMagic(int n) {
    // A second press before the first purchase is answered is the same wish, not another.
    if (changes().count(shop::ChangeKind::MagicPurchase, n) > 0) return;
    const shop::MagicItemRule& item = shop::magicItem(n);
    switch (shop::judgeMagicPurchase(n, totalMagic(n), rubiesAvailable())) {
        case shop::MagicPurchase::AtLimit:
            showPanel("MaxMagicUI", "maxmagic");
            return;
        case shop::MagicPurchase::LowRuby:
            showPanel("LowRubyUI", "lowruby");
            return;
        case shop::MagicPurchase::Buy:
            break;
    }
    sendChange(shop::ChangeKind::MagicPurchase, "PurchaseItem",
               {{"CatalogVersion", shop::kMagicCatalog},
                {"ItemId", item.itemId},
                {"Price", item.price},
                {"VirtualCurrency", shop::kRubyCurrency}},
               n, item.price);
}

void RubyManager::BuyEnergy(const shop::EnergyPack& pack) {
    // Without an energy manager there is nothing to add the energy to.
    const std::optional<int> held = energy();
    if (!held || energyUnknown()) return;
    // One pack at a time: a press while one is on its way is the same wish.
    if (changes().count(shop::ChangeKind::EnergyPurchase) > 0) return;
    switch (shop::judgeEnergyPurchase(pack, *held, rubiesAvailable())) {
        case shop::EnergyPurchase::EnergyFull:
            showPanel("MaxEnergyUI", "maxenergy");
            return;
        case shop::EnergyPurchase::LowRuby:
            showPanel("LowRubyUI", "lowruby");
            return;
        case shop::EnergyPurchase::Buy:
            break;
    }
    sendChange(shop::ChangeKind::EnergyPurchase, "SubtractUserVirtualCurrency",
               {{"VirtualCurrency", shop::kRubyCurrency}, {"Amount", pack.rubies}}, pack.energy,
               pack.rubies);
}

// The energy manager's operation for each pack (it adds, stores and saves the energy). A pack
// paid for while no scene shows energy goes into the record, where the next scene finds it.
void RubyManager::addEnergy(int energy) {
    StaminaManager* stamina = StaminaManager::instance;
    if (!stamina) {
        GameData& data = DataController::Instance().gameData();
        data.totalEnergy += energy;
        DataController::Instance().SaveGameData();
        return;
    }
    switch (energy) {
        case 10:
            stamina->Energy10();
            break;
        case 20:
            stamina->Energy20();
            break;
        case 30:
            stamina->Energy30();
            break;
        default:
            assert(!"an energy pack without an energy operation");
    }
}

void RubyManager::GetRuby(int rubies) {
    sendChange(shop::ChangeKind::RubyCredit, "AddUserVirtualCurrency",
               {{"VirtualCurrency", shop::kRubyCurrency}, {"Amount", rubies}}, 0, rubies);
}

void RubyManager::lost5Ruby() {
    sendChange(shop::ChangeKind::RubySpend, "SubtractUserVirtualCurrency",
               {{"VirtualCurrency", shop::kRubyCurrency}, {"Amount", shop::kLostRubies}}, 0,
               shop::kLostRubies);
}

// ---- the full-set grant ----------------------------------------------------------------------

void RubyManager::SetMagic() {
    // Restarts the grant's state even while the routine runs. The running routine then carries on
    // with that state, so two routines do not step the same grant.
    grant_.begin();
    if (grantRoutineRunning_) return;
    grantRoutineRunning_ = true;
    engine().startRoutine(*this, grantSteps());
}

// Waits half a second, asks grant_ for the next action and repeats until it answers Finish. The
// purchases themselves are not awaited: their callbacks report to grant_, and a later step acts on
// the result.
Routine RubyManager::grantSteps() {
    for (;;) {
        co_await WaitSeconds{kGrantStepSeconds};
        switch (grant_.step()) {
            case shop::MagicGrant::Action::Grant:
                Magic(grant_.grantItem());
                break;
            case shop::MagicGrant::Action::Finish:
                // One inventory read at the end covers the whole set, since the single grants do
                // not read it.
                DataSave();
                Log::info("모든마법증정");
                // Cleared before the routine ends, or a later SetMagic would find it set and start
                // nothing.
                grantRoutineRunning_ = false;
                co_return;
            case shop::MagicGrant::Action::Wait:
                break;
        }
    }
}

// An ordinary purchase at price 0, paid in the currency from the settings instead of rubies.
json RubyManager::freeMagicRequest(int n) {
    return {{"CatalogVersion", shop::kMagicCatalog},
            {"ItemId", shop::magicItem(n).itemId},
            {"Price", 0},
            {"VirtualCurrency", Settings::current().FreeMagicCurrency}};
}

void RubyManager::Magic(int n) {
    // One id per item of the set, kept until it is granted: a grant asked again after a lost
    // answer is not granted twice.
    std::string& id = grantIds_[static_cast<size_t>(n - 1)];
    if (id.empty()) id = BackendClient::newRequestId();
    send(
        "PurchaseItem", freeMagicRequest(n),
        [this, n](const json&) {
            grantIds_[static_cast<size_t>(n - 1)].clear();
            grant_.granted(n);
        },
        kBackendFailed, [this, n] { grant_.failed(n); }, true, id);
}

// ---- game start ------------------------------------------------------------------------------

void RubyManager::GameStart() {
    // Once the fade into the game has begun, a second press (Enter reaches the start button
    // under the fade) would pay again for the same game.
    if (gameStarting_) return;
    const int mission = DataController::Instance().gameData().mission;
    if (shop::judgeGameStart(mission, 0) != shop::GameStartCost::Free && energyUnknown()) return;
    // A scene without an energy manager has no energy to check or spend.
    if (const std::optional<int> held = energy()) {
        switch (shop::judgeGameStart(mission, *held)) {
            case shop::GameStartCost::LowEnergy:
                // Where the scene offers the ways on (the menu's start, the board's restart), a
                // panel that stays; else the notice.
                if (GameObject* offer = sceneObject(engine(), "EnergyOfferUI")) {
                    offer->setActive(true);
                    animateObject(engine(), "EnergyOfferUI", "popup");
                } else {
                    showPanel("LowEnergyUI", "lowruby");
                }
                return;
            case shop::GameStartCost::SpendEnergy:
                StaminaManager::instance->UseEnergy3();
                break;
            case shop::GameStartCost::Free:
                break;
        }
    }
    gameStarting_ = true;
    playObjectSound(engine(), startSound_);
    // A scene without the shell (a test scene) loads the board at once.
    if (ChangeScene::instance) {
        ChangeScene::instance->InFadeGame();
    } else {
        engine().loadScene("Game");
    }
}

// ---- names -----------------------------------------------------------------------------------

void RubyManager::describe(Binder& b) {
    b.handler("GetInventory", [this] { GetInventory(); });
    b.handler("DataText", [this] { DataText(); });
    b.handler("DataSave", [this] { DataSave(); });
    b.handler("DataLoad", [this] { DataLoad(); });
    for (int n = 1; n <= shop::kMagicItems; ++n) {
        b.handler(numbered("UseMagic", n), [this, n] { UseMagic(n); });
        b.handler(numbered("BuyMagic", n), [this, n] { BuyMagic(n); });
        b.handler(numbered("Magic", n), [this, n] { Magic(n); });
    }
    for (const shop::EnergyPack& pack : shop::energyPacks())
        b.handler(pack.handler, [this, &pack] { BuyEnergy(pack); });
    for (const shop::RubyCredit& credit : shop::rubyCredits())
        b.handler(credit.handler, [this, rubies = credit.rubies] { GetRuby(rubies); });
    b.handler("lost5Ruby", [this] { lost5Ruby(); });
    b.handler("SetMagic", [this] { SetMagic(); });
    b.handler("GameStart", [this] { GameStart(); });

    b.field("totalRuby", inventory_.totalRuby);
    for (int n = 1; n <= shop::kMagicItems; ++n) {
        b.field(numbered("totalMagic", n), inventory_.totalMagic[static_cast<size_t>(n - 1)]);
        b.field(numbered("itemID", n), inventory_.itemID[static_cast<size_t>(n - 1)]);
    }
    b.field("setmagic", grant_.setmagic);
    b.fields().addReadOnly("changesInFlight", [] { return FieldTable::format(changesInFlight()); });
    b.fields().addReadOnly("rubiesAvailable",
                           [this] { return FieldTable::format(rubiesAvailable()); });
}

void registerRubyManager(Engine& engine) {
    engine.registerComponent("RubyManager", [](const nlohmann::json& properties) {
        std::array<std::string, shop::kMagicItems> magicTexts;
        if (auto names = properties.find("Magictxt");
            names != properties.end() && names->is_array()) {
            // Stops at the shorter of the two lists. A missing or non-string entry leaves its name
            // empty, and setCountText skips that slot while later names keep their positions.
            for (size_t i = 0; i < magicTexts.size() && i < names->size(); ++i) {
                if ((*names)[i].is_string()) magicTexts[i] = (*names)[i].get<std::string>();
            }
        }
        std::vector<std::string> balanceTexts;
        if (auto names = properties.find("rubyTexts");
            names != properties.end() && names->is_array()) {
            // Position has no meaning in this list, so entries that are not strings are left out.
            for (const auto& name : *names)
                if (name.is_string()) balanceTexts.push_back(name.get<std::string>());
        }
        // A scene that names no sound gets the object "GameStartSfx".
        std::string startSound = properties.value("GameStartSfx", std::string("GameStartSfx"));
        return std::make_unique<RubyManager>(std::move(magicTexts), std::move(balanceTexts),
                                             std::move(startSound));
    });
}

}  // namespace vantor
