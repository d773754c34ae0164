/*
 * Admits a connection by handing out a Slot whose destructor gives the place back, with one mutex
 * guarding both counts.
 */
#include "server/ConnectionLimits.h"

namespace vantor::backend {

std::unique_ptr<ConnectionLimits::Slot> ConnectionLimits::tryOpen(const std::string& address) {
    std::lock_guard lock(mutex_);
    // Checked first, so a full server adds no map entry for the address.
    if (total_ >= maxTotal_) return nullptr;
    std::size_t& count = perAddress_[address];
    if (count >= maxPerAddress_) return nullptr;
    ++count;
    ++total_;
    return std::make_unique<Slot>(*this, address);
}

std::size_t ConnectionLimits::open() const {
    std::lock_guard lock(mutex_);
    return total_;
}

void ConnectionLimits::release(const std::string& address) {
    std::lock_guard lock(mutex_);
    --total_;
    auto found = perAddress_.find(address);
    // Dropping an address at zero keeps the map from growing with past clients.
    if (found != perAddress_.end() && --found->second == 0) perAddress_.erase(found);
}

}  // namespace vantor::backend
