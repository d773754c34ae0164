/*
 * Token-bucket check per key: each call refills the key's bucket for the time since its last call,
 * then takes one token or refuses, all under the lock of the shard the key hashes to.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace vantor::backend {

bool RateLimiter::allow(const std::string& key, std::int64_t nowMs) {
    // A rate of zero or less turns limiting off, and returning here also keeps the divisions below
    // from dividing by zero.
    if (config_.requestsPerSecond <= 0) return true;
    Shard& shard = shards_[std::hash<std::string>{}(key) % kShards];
    std::lock_guard lock(shard.mutex);

    // A bucket that has refilled completely carries no information; forget it.
    const std::int64_t fullAfterMs =
        static_cast<std::int64_t>(1000.0 * config_.burst / config_.requestsPerSecond) + 1000;
    // With burst 20 and 10 requests per second, a bucket idle for over 3000 ms is dropped; a new
    // one starts equally full.
    if (nowMs - shard.lastSweepMs > fullAfterMs) {
        std::erase_if(shard.buckets, [&](const auto& entry) {
            return nowMs - entry.second.updatedMs > fullAfterMs;
        });
        shard.lastSweepMs = nowMs;
    }

    auto [it, created] = shard.buckets.try_emplace(key, Bucket{config_.burst, nowMs});
    Bucket& bucket = it->second;
    if (!created) {
        const double elapsed =
            static_cast<double>(std::max<std::int64_t>(0, nowMs - bucket.updatedMs));
        bucket.tokens =
            std::min(config_.burst, bucket.tokens + elapsed * config_.requestsPerSecond / 1000.0);
        bucket.updatedMs = nowMs;
    }
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

}  // namespace vantor::backend
