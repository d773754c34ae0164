/*
 * Refills token buckets lazily, from the time elapsed when a key is next used, so no timer runs.
 * The buckets are split over shards, each with its own mutex and sweep time. take() and clear()
 * hash a key to the same shard.
 */
#include "server/MemoryLimitState.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vantor::backend {

std::int64_t MemoryLimitState::take(const std::string& key, const BucketRule& rule,
                                    std::int64_t nowMs, double tokens) {
    if (!rule.enabled()) return 0;
    Shard& shard = shards_[std::hash<std::string>{}(key) % kShards];
    std::lock_guard lock(shard.mutex);

    // Sweeps this shard only, under the lock already held. A dropped key starts again with a full
    // bucket, just as refilling would have left it.
    if (nowMs - shard.lastSweepMs > kSweepEveryMs) {
        std::erase_if(shard.buckets, [&](const auto& entry) {
            return nowMs - entry.second.updatedMs > entry.second.fullAfterMs;
        });
        shard.lastSweepMs = nowMs;
    }

    auto [it, created] = shard.buckets.try_emplace(key, Bucket{rule.burst, nowMs, 0});
    Bucket& bucket = it->second;
    if (!created) {
        const double elapsed =
            static_cast<double>(std::max<std::int64_t>(0, nowMs - bucket.updatedMs));
        bucket.tokens = std::min(rule.burst, bucket.tokens + elapsed * rule.perSecond / 1000.0);
        bucket.updatedMs = nowMs;
    }
    const bool taken = bucket.tokens >= tokens;
    if (taken) bucket.tokens -= tokens;
    bucket.fullAfterMs = static_cast<std::int64_t>(
        std::ceil((rule.burst - bucket.tokens) * 1000.0 / rule.perSecond));
    if (taken) return 0;
    // With 0.5 tokens left and perSecond 2, taking 1 waits ceil(0.5 * 1000 / 2) = 250 ms. At least
    // 1, because 0 means taken.
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil((tokens - bucket.tokens) *
                                                                         1000.0 / rule.perSecond)));
}

void MemoryLimitState::clear(const std::string& key) {
    Shard& shard = shards_[std::hash<std::string>{}(key) % kShards];
    std::lock_guard lock(shard.mutex);
    shard.buckets.erase(key);
}

}  // namespace vantor::backend
