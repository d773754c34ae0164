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
//
// Purchases, credits and consumes carry a request id each and are asked again with it until
// their answer comes, so each is applied once; a press is judged against the balance less the
// rubies on their way, a second press of a purchase in flight is ignored, and a cast counts the
// items less those on their way to being consumed. Their answers are the run's: one that
// arrives after its scene has gone is applied in the scene that shows (a paid energy pack
// still arrives).

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardServices.h"
#include "economy/ChangesInFlight.h"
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
    void start() override;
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
    void lost5Ruby();
    void SetMagic();
    void Magic(int n);  // Magic1 ... Magic8: grant one item N free
    // The backend call of that free grant (a "PurchaseItem" request), for whoever grants it.
    static nlohmann::json freeMagicRequest(int n);
    void GameStart() override;

    int totalRuby() const { return inventory_.totalRuby; }
    int totalMagic(int n) const { return inventory_.totalMagic[static_cast<size_t>(n - 1)]; }
    // What a cast may use: the count less the uses on their way to being consumed.
    int castableMagic(int n) const;
    // What a purchase may spend: the balance less the rubies of spends on their way.
    int rubiesAvailable() const;
    // Changes of rubies and items asked for in this run and not yet answered.
    static int changesInFlight();
    const std::string& itemID(int n) const { return inventory_.itemID[static_cast<size_t>(n - 1)]; }
    int setmagic() const { return grant_.setmagic; }

private:
    using Reply = std::function<void(const nlohmann::json&)>;
    // Sends a call; the reply runs only while this manager lives. A failure logs `failure`
    // (and, with `logReport`, the backend's report as an error) and shows the error panel.
    void send(const std::string& call, nlohmann::json request, Reply onSuccess, const char* failure,
              std::function<void()> onFailure = {}, bool logReport = false,
              const std::string& requestId = {});
    // A change of rubies or items: sent with a request id of its own and asked again with it
    // until its answer comes (ChangesInFlight); the answer is applied in whichever scene shows.
    static void sendChange(shop::ChangeKind kind, const std::string& call,
                           const nlohmann::json& request, int item, int rubies);
    static void sendPending(const shop::PendingChange& change);
    static void changeApplied(const shop::PendingChange& change, const nlohmann::json& data);
    static void changeRefused(const shop::PendingChange& change, const BackendError& error);
    static const char* failureOf(shop::ChangeKind kind);
    // Whether the change was asked on the screen that shows now.
    static bool askedHere(const shop::PendingChange& change);
    Routine askAgain();
    void backendFailed(const char* failure, const BackendError& error, bool logReport);
    void showPanel(const char* panel, const char* animation);
    void showBalance();
    void setCountText(const std::string& name, int count, shop::CountColour colour);
    std::optional<int> energy();
    // True (and the connection notice shown) while the energy manager could not tell the
    // energy: nothing that costs or adds energy goes ahead.
    bool energyUnknown();
    static void addEnergy(int energy);
    Routine grantSteps();

    std::array<std::string, shop::kMagicItems> magicTexts_;
    std::vector<std::string> balanceTexts_;
    std::string startSound_;
    shop::Inventory inventory_;
    shop::MagicGrant grant_;
    std::array<std::string, shop::kMagicItems> grantIds_;  // of each set item until granted
    unsigned long serial_ = 0;                              // this manager among all made
    bool grantRoutineRunning_ = false;
    bool gameStarting_ = false;  // the fade into the game has begun; the next scene takes over
    // Replies hold a weak reference: one that arrives after the scene has gone does nothing.
    std::shared_ptr<RubyManager*> alive_;
};

void registerRubyManager(Engine& engine);

}  // namespace vantor
