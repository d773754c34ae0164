/*
 * Answers shop questions from fixed tables and the numbers passed in; the judge functions return a
 * verdict and leave acting on it to the caller. Item numbers run from 1 while the arrays start at
 * 0, so lookups subtract one. MagicGrant is the part that keeps state between calls: its caller
 * repeats step, sends a request on Grant and reports back through granted or failed, without which
 * step keeps answering Wait.
 */
#include "economy/ShopRules.h"

#include <cassert>

namespace vantor::shop {
namespace {

// The client's own limits and colours; the backend's catalogue holds the same prices.
constexpr std::array<MagicItemRule, kMagicItems> kMagicItemTable{{
    {"magic1", 5, 8, 9},
    {"magic2", 10, 4, 5},
    {"magic3", 10, 4, 5},
    {"magic4", 10, 4, 5},
    {"magic5", 5, 8, 9},
    {"magic6", 10, 4, 5},
    {"magic7", 10, 4, 5},
    {"magic8", 10, 4, 5},
}};

constexpr std::array<EnergyPack, 3> kEnergyPacks{{
    {"Buy10Energy", 7, 10},
    {"Buy20Energy", 12, 20},
    {"BuyfullEnergy", 17, 30},
}};

constexpr std::array<RubyCredit, 6> kRubyCredits{{
    {"GetRuby1", 1},
    {"GetRuby3", 3},
    {"GetRuby5", 5},
    {"GetRuby10", 10},
    {"GetRuby20", 20},
    {"GetRuby100", 100},
}};

constexpr int kShownBalanceCap = 9999;
constexpr int kGrantAllDone = 9;
constexpr int kGrantFinished = 12;

}  // namespace

const MagicItemRule& magicItem(int n) {
    assert(n >= 1 && n <= kMagicItems);
    return kMagicItemTable[static_cast<size_t>(n - 1)];
}

std::optional<int> magicNumberOf(const std::string& itemId) {
    for (int n = 1; n <= kMagicItems; ++n)
        if (itemId == magicItem(n).itemId) return n;
    return std::nullopt;
}

CountColour countColour(int n, int count) {
    // For magic2 a count of 0 is red, 1 to 4 white, and 5 or more green.
    if (count >= magicItem(n).greenAt) return CountColour::Green;
    if (count == 0) return CountColour::Red;
    return CountColour::White;
}

std::string rubyText(int balance) {
    return balance >= kShownBalanceCap ? "+9999" : std::to_string(balance);
}

MagicPurchase judgeMagicPurchase(int n, int count, int rubies) {
    const MagicItemRule& item = magicItem(n);
    // The comparison is strict: magic1, with limit 8, can still be bought at a count of 8 and is
    // refused from 9, where its text turns green.
    if (count > item.limit) return MagicPurchase::AtLimit;
    if (rubies < item.price) return MagicPurchase::LowRuby;
    return MagicPurchase::Buy;
}

const std::array<EnergyPack, 3>& energyPacks() {
    return kEnergyPacks;
}

EnergyPurchase judgeEnergyPurchase(const EnergyPack& pack, int energy, int rubies) {
    // At 29 energy and 17 rubies the largest pack still passes; at 30 energy no pack does,
    // whatever the balance.
    if (energy >= kEnergyFull) return EnergyPurchase::EnergyFull;
    if (rubies < pack.rubies) return EnergyPurchase::LowRuby;
    return EnergyPurchase::Buy;
}

const std::array<RubyCredit, 6>& rubyCredits() {
    return kRubyCredits;
}

GameStartCost judgeGameStart(int mission, int energy) {
    if (mission == kFreeMission) return GameStartCost::Free;
    // Exactly 3 energy is enough to start, 2 is not.
    return energy < kGameStartEnergy ? GameStartCost::LowEnergy : GameStartCost::SpendEnergy;
}

Inventory applyInventoryReply(Inventory inventory, const InventoryReply& reply) {
    inventory.totalRuby = reply.rubies;
    for (const InventoryItem& item : reply.items) {
        const std::optional<int> n = magicNumberOf(item.itemId);
        // Ids outside the item table are skipped; if an item comes twice, the later entry wins.
        if (!n) continue;
        inventory.totalMagic[static_cast<size_t>(*n - 1)] = item.remainingUses;
        inventory.itemID[static_cast<size_t>(*n - 1)] = item.instanceId;
    }
    return inventory;
}

// A grant still in flight stays so: its reply ends the flight, and the new run asks for item 1
// at the next step after that.
void MagicGrant::begin() {
    setmagic = 1;
}

MagicGrant::Action MagicGrant::step() {
    if (inFlight_) return Action::Wait;
    if (setmagic >= 1 && setmagic <= kMagicItems) {
        inFlight_ = true;
        return Action::Grant;
    }
    if (setmagic == kGrantAllDone) {
        // Leaving 9 at once makes Finish come a single time per run; later steps fall through to
        // Wait.
        setmagic = kGrantFinished;
        return Action::Finish;
    }
    return Action::Wait;
}

// One grant is in flight at a time, so any reply ends it; only the reply of the step asked
// for moves on.
void MagicGrant::granted(int n) {
    inFlight_ = false;
    // The reply for item 8 sets 9, which leads step to Finish. After a restart, a late reply for
    // item 5 leaves setmagic at 1.
    if (n == setmagic) setmagic = n + 1;
}

void MagicGrant::failed(int) {
    inFlight_ = false;
}

}  // namespace vantor::shop
