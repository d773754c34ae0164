/*
 * Holds the shop changes that have been asked for and not yet settled, and decides when each is
 * sent again. due hands out the changes whose time has come and marks them as awaiting; after that
 * settle removes one, while lost or postpone frees it for another sending. The two functions at
 * the end turn the list into JSON text and back, so that unsettled changes can be taken up again
 * with their request ids.
 */
#include "economy/ChangesInFlight.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace vantor::shop {

// Doubles from one second and stops at 30: sendings 1, 2, 3 give 1, 2, 4 seconds, and the sixth
// reaches 32, which is cut to 30. A count of 0 also gives 1.
double askAgainDelay(int sendings) {
    double delay = 1;
    for (int i = 1; i < sendings && delay < 30; ++i)
        delay *= 2;
    return std::min(delay, 30.0);
}

void ChangesInFlight::add(PendingChange change) {
    changes_.push_back(std::move(change));
}

void ChangesInFlight::settle(const std::string& requestId) {
    std::erase_if(changes_,
                  [&](const PendingChange& change) { return change.requestId == requestId; });
}

void ChangesInFlight::lost(const std::string& requestId, double now) {
    for (PendingChange& change : changes_) {
        if (change.requestId != requestId) continue;
        change.awaiting = false;
        change.askAgainAt = now + askAgainDelay(change.sendings);
    }
}

std::vector<PendingChange> ChangesInFlight::due(double now) {
    std::vector<PendingChange> ready;
    for (PendingChange& change : changes_) {
        if (change.awaiting || change.askAgainAt > now) continue;
        // Marked and counted before the copy is taken, so the caller's copy carries the new count
        // and a second call does not hand out the same change.
        change.awaiting = true;
        ++change.sendings;
        ready.push_back(change);
    }
    return ready;
}

void ChangesInFlight::postpone(const std::string& requestId, double now) {
    for (PendingChange& change : changes_) {
        if (change.requestId != requestId) continue;
        change.awaiting = false;
        change.askAgainAt = now + 1;
        // Takes back the count due added, so the wait does not grow: 3 drops to 2, the next due
        // makes it 3 again, and a loss then still waits 4 seconds. A count of 1 stays.
        if (change.sendings > 1) --change.sendings;
    }
}

// The pointer leads into the list itself, so use it before the next add or settle.
const PendingChange* ChangesInFlight::find(const std::string& requestId) const {
    for (const PendingChange& change : changes_)
        if (change.requestId == requestId) return &change;
    return nullptr;
}

int ChangesInFlight::rubiesOnTheirWay() const {
    int rubies = 0;
    for (const PendingChange& change : changes_) {
        if (change.kind == ChangeKind::MagicPurchase || change.kind == ChangeKind::EnergyPurchase ||
            change.kind == ChangeKind::RubySpend)
            rubies += change.rubies;
    }
    return rubies;
}

int ChangesInFlight::count(ChangeKind kind, int item) const {
    return static_cast<int>(std::count_if(changes_.begin(), changes_.end(), [&](const auto& c) {
        return c.kind == kind && c.item == item;
    }));
}

int ChangesInFlight::count(ChangeKind kind) const {
    return static_cast<int>(std::count_if(changes_.begin(), changes_.end(),
                                          [&](const auto& c) { return c.kind == kind; }));
}

// Kinds are stored as numbers, so reordering ChangeKind would change what saved text means. The
// sending state is not stored.
std::string pendingChangesText(const ChangesInFlight& changes) {
    if (changes.empty()) return {};
    nlohmann::json list = nlohmann::json::array();
    for (const PendingChange& c : changes.all())
        list.push_back({{"id", c.requestId},
                        {"owner", c.owner},
                        {"kind", static_cast<int>(c.kind)},
                        {"call", c.call},
                        {"body", c.body},
                        {"item", c.item},
                        {"rubies", c.rubies},
                        {"at", c.askedAtUtc}});
    // Invalid UTF-8 is replaced here, where the default handler would throw.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ChangesInFlight pendingChangesFrom(const std::string& text) {
    ChangesInFlight changes;
    // With exceptions off, empty or broken text parses to a discarded value, which is no array and
    // so yields an empty list.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) return changes;
    for (const nlohmann::json& entry : list) {
        if (!entry.is_object()) continue;
        PendingChange c;
        try {
            c.requestId = entry.at("id").get<std::string>();
            c.owner = entry.at("owner").get<std::string>();
            const int kind = entry.at("kind").get<int>();
            // Consume is taken as the highest kind; one added after it would be dropped on
            // reading.
            if (kind < 0 || kind > static_cast<int>(ChangeKind::Consume)) continue;
            c.kind = static_cast<ChangeKind>(kind);
            c.call = entry.at("call").get<std::string>();
            c.body = entry.at("body").get<std::string>();
            c.item = entry.at("item").get<int>();
            c.rubies = entry.at("rubies").get<int>();
            c.askedAtUtc = entry.at("at").get<std::int64_t>();
        } catch (const nlohmann::json::exception&) {
            continue;  // a damaged entry is dropped, the others stay
        }
        if (c.requestId.empty() || c.call.empty()) continue;
        c.awaiting = false;  // asked again as soon as its account is signed in
        c.askAgainAt = 0;
        changes.add(std::move(c));
    }
    return changes;
}

}  // namespace vantor::shop
