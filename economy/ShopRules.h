#pragma once
// The rules of the ruby shop and the magic inventory, free of scenes and of the backend: the
// item table (prices, purchase limits, count colours), the energy packs, the ruby credits, the
// checks before a purchase or a game start, the balance text, how an inventory reply updates
// the counts, and the steps of the full-set grant. RubyManager shows what these decide.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "rules/MissionCodes.h"

namespace vantor::shop {

constexpr int kMagicItems = 8;
constexpr const char* kRubyCurrency = "RB";
constexpr const char* kMagicCatalog = "Magic";

struct MagicItemRule {
    const char* itemId;  // "magic1" ... "magic8"
    int price;           // in rubies
    int limit;           // bought only while the count is at most this
    int greenAt;         // the count text turns green at this count or more
};

// Item `n` of 1..8; out-of-range numbers are a programming error (checked in debug builds).
const MagicItemRule& magicItem(int n);
// 1..8 for "magic1" ... "magic8", nullopt for any other item id.
std::optional<int> magicNumberOf(const std::string& itemId);

enum class CountColour { White, Green, Red };
CountColour countColour(int n, int count);

// The balance as the shop shows it: decimal, or "+9999" from 9999 up.
std::string rubyText(int balance);

enum class MagicPurchase { Buy, AtLimit, LowRuby };
// The limit is judged before the balance: a full item shows the limit panel even when broke.
MagicPurchase judgeMagicPurchase(int n, int count, int rubies);

struct EnergyPack {
    const char* handler;  // "Buy10Energy"
    int rubies;           // spent
    int energy;           // added (not capped) by the energy manager's Energy10/20/30
};
const std::array<EnergyPack, 3>& energyPacks();

// Energy is sold only below this; a purchase may take it above.
constexpr int kEnergyFull = 30;
enum class EnergyPurchase { Buy, EnergyFull, LowRuby };
EnergyPurchase judgeEnergyPurchase(const EnergyPack& pack, int energy, int rubies);

struct RubyCredit {
    const char* handler;  // "GetRuby5"
    int rubies;
};
const std::array<RubyCredit, 6>& rubyCredits();
constexpr int kLostRubies = 5;  // lost5Ruby

// Starting a game: the tutorial and practice (mission 100) are free, the rest cost 3 energy.
constexpr int kFreeMission = MissionCode::kPractice;
constexpr int kGameStartEnergy = 3;
enum class GameStartCost { Free, SpendEnergy, LowEnergy };
GameStartCost judgeGameStart(int mission, int energy);

// What the shop mirrors of the backend.
struct Inventory {
    int totalRuby = 0;
    std::array<int, kMagicItems> totalMagic{};      // remaining uses of item N at [N-1]
    std::array<std::string, kMagicItems> itemID{};  // the instance id of item N at [N-1]
};

struct InventoryItem {
    std::string itemId;
    std::string instanceId;
    int remainingUses = 0;
};
struct InventoryReply {
    int rubies = 0;
    std::vector<InventoryItem> items;
};

// The inventory after a reply: the balance is the reply's; an item the reply holds takes its
// count and id; an item it does not hold keeps both.
Inventory applyInventoryReply(Inventory before, const InventoryReply& reply);

// The full-set grant: one free item after another, each asked for once its step comes up.
// setmagic is the step the game publishes: 0 idle, 1..8 granting item N, 9 all granted,
// 12 finished. Only one grant is in flight at a time; a failed grant is asked again at the
// next step.
class MagicGrant {
public:
    enum class Action { Wait, Grant, Finish };

    int setmagic = 0;

    void begin();
    // What the routine does at a step (every 0.5 s): Grant item `grantItem()`, Finish (save and
    // log once), or Wait (a grant in flight, idle, or already finished).
    Action step();
    int grantItem() const { return setmagic; }
    bool inFlight() const { return inFlight_; }
    bool running() const { return setmagic >= 1 && setmagic <= 9; }
    // The reply of the grant of item `n`: it ends the flight; only a reply for the current step
    // moves the grant on (a reply from before a restart does not).
    void granted(int n);
    void failed(int n);

private:
    bool inFlight_ = false;
};

}  // namespace vantor::shop
