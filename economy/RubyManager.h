#pragma once
// The ruby balance and the magic items of the player, mirrored from the backend: shows them
// (the balance, three count texts per item), buys items and energy with rubies, credits and
// takes rubies, consumes one use of an item per cast, grants the full set once, and starts a
// game when there is energy for it. One lives in the menu and one in the Game scene; the rules
// it follows are in ShopRules.h.
//
// Widgets found by name: textRuby; textMagic1..8 and _textMagic1..8; the panels LowEnergyUI,
// MaxEnergyUI, LowRubyUI, MaxMagicUI, BuyUI, BuyUI2. Scene properties: "Magictxt" (eight
// object names, the third count text of each item), "rubyTexts" (further texts that show the
// balance beside textRuby, such as the shop's own header) and "GameStartSfx" (the sound object
// played when a game starts).
//
// Energy goes through StaminaManager's instance and the error panel through LoginManager's;
// a scene without one skips that step (a start without an energy manager is free).

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardServices.h"
#include "economy/ShopRules.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "online/AccountFollowers.h"

namespace vantor {

struct BackendError;

class RubyManager : public Component, public GameStarter, public WalletLoader {
public:
    static RubyManager* instance;

    RubyManager(std::array<std::string, shop::kMagicItems> magicTexts,
                std::vector<std::string> balanceTexts, std::string startSound);

    const char* className() const override { return "RubyManager"; }
    bool isManager() const override { return true; }
    void awake() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    void GetInventory() override;
    void DataText() override;
    void DataSave();
    void DataLoad();
    void UseMagic(int n);                          // UseMagic1 ... UseMagic8
    void BuyMagic(int n);                          // BuyMagic1 ... BuyMagic8
    void BuyEnergy(const shop::EnergyPack& pack);  // Buy10Energy, Buy20Energy, BuyfullEnergy
    void GetRuby(int rubies);                      // GetRuby1 ... GetRuby100
    // The same credit, telling `done` whether the backend took it (a reward that must not be
    // lost retries on false).
    void GetRuby(int rubies, std::function<void(bool credited)> done);
    void lost5Ruby();
    void SetMagic();
    void Magic(int n);  // Magic1 ... Magic8: grant one item N free
    // The backend call of that free grant (a "PurchaseItem" request), for whoever grants it.
    static nlohmann::json freeMagicRequest(int n);
    void GameStart() override;

    int totalRuby() const { return inventory_.totalRuby; }
    int totalMagic(int n) const { return inventory_.totalMagic[static_cast<size_t>(n - 1)]; }
    const std::string& itemID(int n) const { return inventory_.itemID[static_cast<size_t>(n - 1)]; }
    int setmagic() const { return grant_.setmagic; }

private:
    using Reply = std::function<void(const nlohmann::json&)>;
    // Sends a call; the reply runs only while this manager lives. A failure logs `failure`
    // (and, with `logReport`, the backend's report as an error) and shows the error panel.
    void send(const std::string& call, nlohmann::json request, Reply onSuccess, const char* failure,
              std::function<void()> onFailure = {}, bool logReport = false);
    void backendFailed(const char* failure, const BackendError& error, bool logReport);
    void showPanel(const char* panel, const char* animation);
    void showBalance();
    void setCountText(const std::string& name, int count, shop::CountColour colour);
    std::optional<int> energy();
    void addEnergy(int energy);
    Routine grantSteps();

    std::array<std::string, shop::kMagicItems> magicTexts_;
    std::vector<std::string> balanceTexts_;
    std::string startSound_;
    shop::Inventory inventory_;
    shop::MagicGrant grant_;
    bool grantRoutineRunning_ = false;
    bool gameStarting_ = false;  // the fade into the game has begun; the next scene takes over
    // Replies hold a weak reference: one that arrives after the scene has gone does nothing.
    std::shared_ptr<RubyManager*> alive_;
};

void registerRubyManager(Engine& engine);

}  // namespace vantor
