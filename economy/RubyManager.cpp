#include "economy/RubyManager.h"

#include <cassert>
#include <string_view>
#include <utility>

#include "app/ChangeScene.h"
#include "app/DataController.h"
#include "app/Settings.h"
#include "economy/InventoryReply.h"
#include "economy/StaminaManager.h"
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

// The Part's log lines: what failed, as the game has always logged it.
constexpr const char* kInventoryFailed = "인벤토리 불러오기 실패";
constexpr const char* kItemUseFailed = "아이템 사용 실패";
constexpr const char* kRubyUseFailed = "루비 사용 실패";
constexpr const char* kBackendFailed = "플레이팹 연결 실패";

constexpr double kGrantStepSeconds = 0.5;

constexpr const char* kNotices[] = {"LowEnergyUI", "MaxEnergyUI", "LowRubyUI",
                                    "MaxMagicUI",  "BuyUI",       "BuyUI2"};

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

std::string numbered(const char* stem, int n) {
    return stem + std::to_string(n);
}

}  // namespace

RubyManager::RubyManager(std::array<std::string, shop::kMagicItems> magicTexts,
                         std::vector<std::string> balanceTexts, std::string startSound)
    : magicTexts_(std::move(magicTexts)),
      balanceTexts_(std::move(balanceTexts)),
      startSound_(std::move(startSound)),
      alive_(std::make_shared<RubyManager*>(this)) {}

void RubyManager::awake() {
    instance = this;
    GameStarter::current = this;
    WalletLoader::current = this;
}

void RubyManager::onDestroy() {
    alive_.reset();
    if (instance == this) instance = nullptr;
    if (GameStarter::current == this) GameStarter::current = nullptr;
    if (WalletLoader::current == this) WalletLoader::current = nullptr;
}

// ---- backend plumbing ------------------------------------------------------------------------

void RubyManager::send(const std::string& call, json request, Reply onSuccess, const char* failure,
                       std::function<void()> onFailure, bool logReport) {
    callBackend(
        *this, alive_, call, std::move(request), std::move(onSuccess),
        [this, failure, onFailure = std::move(onFailure), logReport](const BackendError& error) {
            backendFailed(failure, error, logReport);
            if (onFailure) onFailure();
        });
}

// No retry and no local change: the counts stay what the backend last said.
void RubyManager::backendFailed(const char* failure, const BackendError& error, bool logReport) {
    Log::warning(failure);
    if (logReport) Log::error(error.GenerateErrorReport());
    // The error panel belongs to the login manager; a scene without one has nowhere to show it.
    if (LoginManager::instance) LoginManager::instance->showError();
}

void RubyManager::showPanel(const char* panel, const char* animation) {
    if (!sceneObject(engine(), panel)) return;
    // The notices share one place on screen: the newest replaces the one still showing.
    for (const char* notice : kNotices) {
        if (std::string_view(notice) != panel) showObject(engine(), notice, false);
    }
    showObject(engine(), panel, true);
    animateObject(engine(), panel, animation);
}

std::optional<int> RubyManager::energy() {
    if (!StaminaManager::instance) return std::nullopt;
    return StaminaManager::instance->totalEnergy;
}

// ---- inventory -------------------------------------------------------------------------------

void RubyManager::GetInventory() {
    send(
        "GetUserInventory", json::object(),
        [this](const json& data) {
            const auto reply = readInventoryReply(data);
            if (!reply) {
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
        setCountText(magicTexts_[static_cast<size_t>(n - 1)], count, colour);
    }
}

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
    send(
        "ConsumeItem", {{"ItemInstanceId", itemID(n)}, {"ConsumeCount", 1}},
        [this, n](const json&) {
            Log::info("마법" + std::to_string(n) + " 사용 성공");
            --inventory_.totalMagic[static_cast<size_t>(n - 1)];
            DataSave();
        },
        kItemUseFailed);
}

void RubyManager::BuyMagic(int n) {
    const shop::MagicItemRule& item = shop::magicItem(n);
    switch (shop::judgeMagicPurchase(n, totalMagic(n), inventory_.totalRuby)) {
        case shop::MagicPurchase::AtLimit:
            showPanel("MaxMagicUI", "maxmagic");
            return;
        case shop::MagicPurchase::LowRuby:
            showPanel("LowRubyUI", "lowruby");
            return;
        case shop::MagicPurchase::Buy:
            break;
    }
    json request = {{"CatalogVersion", shop::kMagicCatalog},
                    {"ItemId", item.itemId},
                    {"Price", item.price},
                    {"VirtualCurrency", shop::kRubyCurrency}};
    send(
        "PurchaseItem", std::move(request),
        [this, n](const json&) {
            // Shown once the backend has sold it, so a refused purchase never looks bought.
            showPanel("BuyUI", "buy");
            DataText();
            DataSave();
            Log::info("마법" + std::to_string(n) + " 구입 성공 ");
        },
        kBackendFailed);
}

void RubyManager::BuyEnergy(const shop::EnergyPack& pack) {
    // Without an energy manager there is nothing to add the energy to.
    const std::optional<int> held = energy();
    if (!held) return;
    switch (shop::judgeEnergyPurchase(pack, *held, inventory_.totalRuby)) {
        case shop::EnergyPurchase::EnergyFull:
            showPanel("MaxEnergyUI", "maxenergy");
            return;
        case shop::EnergyPurchase::LowRuby:
            showPanel("LowRubyUI", "lowruby");
            return;
        case shop::EnergyPurchase::Buy:
            break;
    }
    const int added = pack.energy;
    send(
        "SubtractUserVirtualCurrency",
        {{"VirtualCurrency", shop::kRubyCurrency}, {"Amount", pack.rubies}},
        [this, added](const json&) {
            showPanel("BuyUI2", "buy2");
            DataText();
            addEnergy(added);
            DataSave();
        },
        kBackendFailed);
}

// The energy manager's operation for each pack (it adds, stores and saves the energy).
void RubyManager::addEnergy(int energy) {
    StaminaManager* stamina = StaminaManager::instance;
    if (!stamina) return;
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
    GetRuby(rubies, {});
}

void RubyManager::GetRuby(int rubies, std::function<void(bool credited)> done) {
    send(
        "AddUserVirtualCurrency", {{"VirtualCurrency", shop::kRubyCurrency}, {"Amount", rubies}},
        [this, done](const json&) {
            DataText();
            DataSave();
            if (done) done(true);
        },
        kBackendFailed,
        [done] {
            if (done) done(false);
        });
}

void RubyManager::lost5Ruby() {
    send(
        "SubtractUserVirtualCurrency",
        {{"VirtualCurrency", shop::kRubyCurrency}, {"Amount", shop::kLostRubies}},
        [this](const json& data) {
            const auto balance = data.find("Balance");
            if (balance == data.end() || !balance->is_number_integer()) return;
            // The balance the rules judge by is the one on screen.
            inventory_.totalRuby = balance->get<int>();
            showBalance();
        },
        kRubyUseFailed);
}

// ---- the full-set grant ----------------------------------------------------------------------

void RubyManager::SetMagic() {
    grant_.begin();
    if (grantRoutineRunning_) return;
    grantRoutineRunning_ = true;
    engine().startRoutine(*this, grantSteps());
}

Routine RubyManager::grantSteps() {
    for (;;) {
        co_await WaitSeconds{kGrantStepSeconds};
        switch (grant_.step()) {
            case shop::MagicGrant::Action::Grant:
                Magic(grant_.grantItem());
                break;
            case shop::MagicGrant::Action::Finish:
                DataSave();
                Log::info("모든마법증정");
                grantRoutineRunning_ = false;
                co_return;
            case shop::MagicGrant::Action::Wait:
                break;
        }
    }
}

json RubyManager::freeMagicRequest(int n) {
    return {{"CatalogVersion", shop::kMagicCatalog},
            {"ItemId", shop::magicItem(n).itemId},
            {"Price", 0},
            {"VirtualCurrency", Settings::current().FreeMagicCurrency}};
}

void RubyManager::Magic(int n) {
    send(
        "PurchaseItem", freeMagicRequest(n), [this, n](const json&) { grant_.granted(n); },
        kBackendFailed, [this, n] { grant_.failed(n); }, true);
}

// ---- game start ------------------------------------------------------------------------------

void RubyManager::GameStart() {
    // Once the fade into the game has begun, a second press (Enter reaches the start button
    // under the fade) would pay again for the same game.
    if (gameStarting_) return;
    const int mission = DataController::Instance().gameData().mission;
    // A scene without an energy manager has no energy to check or spend.
    if (const std::optional<int> held = energy()) {
        switch (shop::judgeGameStart(mission, *held)) {
            case shop::GameStartCost::LowEnergy:
                // Where the scene offers the ways on (the menu), a panel that stays; else the
                // notice.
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
}

void registerRubyManager(Engine& engine) {
    engine.registerComponent("RubyManager", [](const nlohmann::json& properties) {
        std::array<std::string, shop::kMagicItems> magicTexts;
        if (auto names = properties.find("Magictxt");
            names != properties.end() && names->is_array()) {
            for (size_t i = 0; i < magicTexts.size() && i < names->size(); ++i) {
                if ((*names)[i].is_string()) magicTexts[i] = (*names)[i].get<std::string>();
            }
        }
        std::vector<std::string> balanceTexts;
        if (auto names = properties.find("rubyTexts");
            names != properties.end() && names->is_array()) {
            for (const auto& name : *names)
                if (name.is_string()) balanceTexts.push_back(name.get<std::string>());
        }
        std::string startSound = properties.value("GameStartSfx", std::string("GameStartSfx"));
        return std::make_unique<RubyManager>(std::move(magicTexts), std::move(balanceTexts),
                                             std::move(startSound));
    });
}

}  // namespace vantor
