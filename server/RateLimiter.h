#pragma once
// Requests per session ticket, as a token bucket: a burst may spend `burst` requests at once,
// then `perSecond` come back every second. Buckets of idle tickets are dropped now and then so
// the table stays the size of the active players.

#include "server/TitleConfig.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vantor::backend {

class RateLimiter {
public:
    explicit RateLimiter(const RateLimitConfig& config) : config_(config) {}

    // False when the ticket has no request left right now.
    bool allow(const std::string& key, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t updatedMs = 0;
    };
    static constexpr int kShards = 16;  // spreads the lock over concurrent players
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
        std::int64_t lastSweepMs = 0;
    };

    RateLimitConfig config_;
    Shard shards_[kShards];
};

}  // namespace vantor::backend
