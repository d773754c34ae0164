#pragma once
// Token buckets in the shared database, so every server process on it draws from the same
// bucket of a player or an address: more processes do not multiply anyone's share. A take is
// one statement (an upsert that refills, takes and reports) in an unlogged table.
//
// A bucket that refills fast (the per-player request rate) is not written at every request:
// a process takes a lease of several tokens at once and hands them out from memory until they
// are spent or a second has passed (what is left then is dropped, not returned). Tokens still
// come only out of the shared bucket, so the processes together never admit more than it
// allows; at most a lease per process and key sits unused while another process is refused.
// Slow buckets (logins, registrations) lease one token, i.e. every attempt is a take.

#include "server/LimitState.h"
#include "server/PgConnectionPool.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace vantor::backend {

class PostgresLimitState : public LimitState {
public:
    // The pool's database must have the store's schema (PostgresStore migrates it).
    explicit PostgresLimitState(std::shared_ptr<PgConnectionPool> pool);

    std::int64_t take(const std::string& key, const BucketRule& rule, std::int64_t nowMs,
                      double tokens = 1) override;
    void clear(const std::string& key) override;
    // From a lease this process holds; nullopt when that needs the database.
    std::optional<std::int64_t> takeAtOnce(const std::string& key, const BucketRule& rule,
                                           std::int64_t nowMs) override;

    // Tokens a lease of this rule takes: a tenth of a second's refill, 1 to kMaxLease.
    static int leaseSize(const BucketRule& rule);
    static constexpr int kMaxLease = 64;
    static constexpr std::int64_t kLeaseMs = 1000;

private:
    struct Lease {
        int tokens = 0;
        std::int64_t expiresMs = 0;
    };
    // A token of the lease of `key` when there is one left; false otherwise.
    bool takeLeased(const std::string& key, std::int64_t nowMs);
    // Takes up to `wanted` tokens from the shared bucket; returns how many, or with none the
    // milliseconds until one is back (as a negative number).
    std::int64_t takeShared(const std::string& key, const BucketRule& rule, int wanted,
                            std::int64_t nowMs);

    static constexpr std::int64_t kSweepEveryMs = 10000;
    static constexpr std::size_t kMaxLeases = 100000;

    std::shared_ptr<PgConnectionPool> pool_;
    std::atomic<std::int64_t> lastSweepMs_{0};
    std::mutex leasesMutex_;
    std::unordered_map<std::string, Lease> leases_;
};

}  // namespace vantor::backend
