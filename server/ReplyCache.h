#pragma once
// Serialised replies that many requests share (a player's full data, a leaderboard page),
// kept with the version of what they were built from. A reader first asks the store for the
// current version, which is cheap, and rebuilds only when it moved.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace vantor::backend {

class ReplyCache {
public:
    explicit ReplyCache(std::size_t maxEntries = 20000) : maxEntries_(maxEntries) {}

    std::optional<std::string> find(const std::string& key, std::uint64_t version) const;
    // `version` must be read before the data the body was built from, so a write in between
    // leaves the entry already stale rather than wrongly fresh.
    void store(const std::string& key, std::uint64_t version, std::string body);

private:
    struct Entry {
        std::uint64_t version;
        std::string body;
    };
    const std::size_t maxEntries_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace vantor::backend
