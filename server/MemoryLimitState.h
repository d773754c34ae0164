#pragma once
// Token buckets in this process's memory. Buckets that have refilled completely carry no
// information and are dropped now and then, so the table stays the size of the active keys.

#include "server/LimitState.h"

#include <mutex>
#include <unordered_map>

namespace vantor::backend {

class MemoryLimitState : public LimitState {
public:
    std::int64_t take(const std::string& key, const BucketRule& rule, std::int64_t nowMs,
                      double tokens = 1) override;
    void clear(const std::string& key) override;

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t updatedMs = 0;
        std::int64_t fullAfterMs = 0;  // from updatedMs on, the bucket is full again
    };
    static constexpr int kShards = 16;  // spreads the lock over concurrent players
    static constexpr std::int64_t kSweepEveryMs = 10000;
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
        std::int64_t lastSweepMs = 0;
    };
    Shard shards_[kShards];
};

}  // namespace vantor::backend
