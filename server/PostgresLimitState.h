#pragma once
// Token buckets in the shared database, so every server process on it draws from the same
// bucket of a player or an address: more processes do not multiply anyone's share. One
// statement per take (an upsert that refills, takes and reports), in an unlogged table.

#include "server/LimitState.h"
#include "server/PgConnectionPool.h"

#include <atomic>
#include <memory>

namespace vantor::backend {

class PostgresLimitState : public LimitState {
public:
    // The pool's database must have the store's schema (PostgresStore migrates it).
    explicit PostgresLimitState(std::shared_ptr<PgConnectionPool> pool);

    std::int64_t take(const std::string& key, const BucketRule& rule, std::int64_t nowMs,
                      double tokens = 1) override;
    void clear(const std::string& key) override;

private:
    static constexpr std::int64_t kSweepEveryMs = 10000;

    std::shared_ptr<PgConnectionPool> pool_;
    std::atomic<std::int64_t> lastSweepMs_{0};
};

}  // namespace vantor::backend
