#pragma once
// The changes of rubies and items the game has asked the backend for and not yet heard the
// answer of, free of scenes: what a press is judged against (the balance less the rubies on
// their way, a count with the purchases and consumes in flight), and when a change whose answer
// was lost is asked again. Each change carries one request id for all its sendings, so the
// backend applies it once however often it is asked.
//
// The list lives for the run, not for a scene: an answer that arrives after its scene has gone
// is applied in the scene that shows (RubyManager).

#include <cstdint>
#include <string>
#include <vector>

namespace vantor::shop {

enum class ChangeKind {
    MagicPurchase,   // PurchaseItem of magic `item` for `rubies`
    EnergyPurchase,  // SubtractUserVirtualCurrency of `rubies` for `item` energy
    RubyCredit,      // AddUserVirtualCurrency of `rubies`
    RubySpend,       // SubtractUserVirtualCurrency of `rubies` (lost5Ruby)
    Consume,         // ConsumeItem of one use of magic `item`
};

struct PendingChange {
    std::string requestId;
    std::string owner;  // the player id of the account it was asked for
    ChangeKind kind = ChangeKind::RubyCredit;
    std::string call;  // the backend call
    std::string body;  // its request, the same on every sending
    int item = 0;
    int rubies = 0;
    int sendings = 1;
    bool awaiting = true;  // a sending is out; false while waiting to ask again
    double askAgainAt = 0;
    std::int64_t askedAtUtc = 0;  // when it was first asked (0: not known)
    // The screen that asked (not kept in the record): a refusal is shown there only, a success
    // wherever it lands.
    unsigned long askedIn = 0;
};

// The backend keeps a change's answer for a day: a change first asked longer ago than this is
// not asked again (the backend could take it for a new one).
constexpr std::int64_t kAskAgainForSeconds = 23 * 3600;

// The wait before asking again after the n-th sending's answer was lost: 1, 2, 4, 8, 16, then
// 30 seconds.
double askAgainDelay(int sendings);

class ChangesInFlight {
public:
    void add(PendingChange change);
    // The answer came (a success or the backend's refusal): the change is settled.
    void settle(const std::string& requestId);
    // No answer came (no connection, a timeout, a server fault): asked again after a while.
    void lost(const std::string& requestId, double now);
    // The changes to ask again now, marked as sent again.
    std::vector<PendingChange> due(double now);
    // A change `due` gave that cannot go now (another account is signed in, none yet): asked
    // again a second later, not counted as a sending.
    void postpone(const std::string& requestId, double now);
    const PendingChange* find(const std::string& requestId) const;

    // Rubies that spends in flight will take.
    int rubiesOnTheirWay() const;
    int count(ChangeKind kind, int item) const;
    int count(ChangeKind kind) const;
    int size() const { return static_cast<int>(changes_.size()); }
    bool empty() const { return changes_.empty(); }
    void clear() { changes_.clear(); }

    const std::vector<PendingChange>& all() const { return changes_; }

private:
    std::vector<PendingChange> changes_;
};

// The changes as the save record keeps them (GameData::pendingChanges), so that one whose
// answer had not come when the game closed is asked again, with its id, at the next start: a
// JSON array of {"id", "owner", "kind", "call", "body", "item", "rubies", "at"}. Read back,
// every change waits to be asked again at once; text that is not such an array reads as none.
std::string pendingChangesText(const ChangesInFlight& changes);
ChangesInFlight pendingChangesFrom(const std::string& text);

}  // namespace vantor::shop
