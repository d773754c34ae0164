#include "economy/ChangesInFlight.h"

#include <algorithm>

namespace vantor::shop {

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
        change.awaiting = true;
        ++change.sendings;
        ready.push_back(change);
    }
    return ready;
}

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

}  // namespace vantor::shop
