#pragma once
// The state behind every rate limit of the server: token buckets by key. A bucket starts full
// with `burst` tokens and gets `perSecond` back every second. One process keeps its buckets in
// memory (MemoryLimitState); server processes that share a database can keep them there
// instead, behind the same interface, so an address cannot multiply its share by process.

#include <cstdint>
#include <optional>
#include <string>

namespace vantor::backend {

struct BucketRule {
    double burst = 0;
    double perSecond = 0;  // 0 switches the limit off
    bool enabled() const { return perSecond > 0; }
};

class LimitState {
public:
    virtual ~LimitState() = default;
    // Takes `tokens` (one, or an amount) from the bucket of `key`. Returns 0 when they were
    // taken, otherwise the milliseconds until that many are back (nothing is taken then).
    virtual std::int64_t take(const std::string& key, const BucketRule& rule, std::int64_t nowMs,
                              double tokens = 1) = 0;
    // Fills the bucket of `key` again (forgets what was taken), e.g. after a login succeeded.
    virtual void clear(const std::string& key) = 0;
    // As take(), but only when that needs no wait on anything outside this process's memory
    // (a database): nullopt when it would, and nothing is taken then. For the I/O threads.
    virtual std::optional<std::int64_t> takeAtOnce(const std::string& key, const BucketRule& rule,
                                                   std::int64_t nowMs) {
        return take(key, rule, nowMs);
    }
};

}  // namespace vantor::backend
