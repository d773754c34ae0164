#include "server/ReplyCache.h"

namespace vantor::backend {

std::optional<std::string> ReplyCache::find(const std::string& key, std::uint64_t version) const {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(key);
    if (found == entries_.end() || found->second.version != version) return std::nullopt;
    return found->second.body;
}

void ReplyCache::store(const std::string& key, std::uint64_t version, std::string body) {
    std::lock_guard lock(mutex_);
    // Crude but bounded: the players active right now refill it at once.
    if (entries_.size() >= maxEntries_ && !entries_.count(key)) entries_.clear();
    auto& entry = entries_[key];
    if (entry.body.empty() || version >= entry.version) entry = {version, std::move(body)};
}

}  // namespace vantor::backend
