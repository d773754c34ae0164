#include "server/PostgresLimitState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vantor::backend {

namespace {

std::string exactNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The refill of the memory buckets, done by the database on the row it has locked:
// $2 the burst, $3 tokens per millisecond, $4 now; `amount` the tokens to take ("1", or
// "$5::float8" for an amount). A new bucket starts full. Every SET expression sees the row as
// it was, so the refilled amount is spelled out in each.
std::string takeStatement(const std::string& amount) {
    const std::string refilled =
        "least($2::float8, b.tokens + greatest(0, $4::bigint - "
        "b.updated_ms) * $3::float8)";
    const std::string left = "(CASE WHEN " + refilled + " >= " + amount + " THEN " + refilled +
                             " - " + amount + " ELSE " + refilled + " END)";
    return "INSERT INTO limit_buckets AS b(key, tokens, updated_ms, full_at_ms, taken) "
           "VALUES($1, CASE WHEN $2::float8 >= " +
           amount + " THEN $2::float8 - " + amount +
           " ELSE $2::float8 END, "
           "$4::bigint, $4::bigint + ceil(least(" +
           amount +
           ", $2::float8) / $3::float8)::bigint, "
           "$2::float8 >= " +
           amount +
           ") "
           "ON CONFLICT(key) DO UPDATE SET tokens = " +
           left + ", taken = " + refilled + " >= " + amount +
           ", updated_ms = $4::bigint, "
           "full_at_ms = $4::bigint + ceil(($2::float8 - " +
           left + ") / $3::float8)::bigint RETURNING tokens, taken";
}

// Takes up to $5 tokens from an existing bucket and reports how many ($2 the burst, $3 tokens
// per millisecond, $4 now). The locked row is read in the FROM list, so the statement can both
// set the bucket and return what it took: RETURNING sees only the new row otherwise.
const char* const kLeaseStatement =
    "UPDATE limit_buckets AS b SET tokens = r.refilled - r.n, taken = r.n >= 1, "
    "updated_ms = $4::bigint, "
    "full_at_ms = $4::bigint + ceil(($2::float8 - (r.refilled - r.n)) / $3::float8)::bigint "
    "FROM (SELECT key, refilled, "
    "CASE WHEN refilled >= 1 THEN least($5::float8, floor(refilled)) ELSE 0 END AS n "
    "FROM (SELECT key, least($2::float8, tokens + greatest(0, $4::bigint - updated_ms) * "
    "$3::float8) AS refilled FROM limit_buckets WHERE key = $1 FOR UPDATE) AS locked) AS r "
    "WHERE b.key = r.key RETURNING b.tokens, r.n";

std::int64_t waitForTokens(double wanted, double tokens, double perMs) {
    return std::max<std::int64_t>(1,
                                  static_cast<std::int64_t>(std::ceil((wanted - tokens) / perMs)));
}

std::int64_t waitForOneToken(double tokens, double perMs) {
    return waitForTokens(1.0, tokens, perMs);
}

}  // namespace

PostgresLimitState::PostgresLimitState(std::shared_ptr<PgConnectionPool> pool)
    : pool_(std::move(pool)) {}

int PostgresLimitState::leaseSize(const BucketRule& rule) {
    const double tenthOfASecond = std::min(rule.burst, rule.perSecond / 10.0);
    return static_cast<int>(std::clamp(std::floor(tenthOfASecond), 1.0, double{kMaxLease}));
}

std::int64_t PostgresLimitState::take(const std::string& key, const BucketRule& rule,
                                      std::int64_t nowMs, double tokens) {
    if (!rule.enabled()) return 0;
    // An amount (a client grant) is never leased: it is one take of exactly that many.
    if (tokens != 1) {
        auto db = pool_->borrow();
        static const std::string statement = takeStatement("$5::float8");
        const double perMs = rule.perSecond / 1000.0;
        const auto row =
            db->run(statement.c_str(),
                    {key, exactNumber(rule.burst), exactNumber(perMs), nowMs, exactNumber(tokens)});
        if (row.boolean(0, 1)) return 0;
        return waitForTokens(tokens, std::strtod(row.text(0, 0).c_str(), nullptr), perMs);
    }
    const int wanted = leaseSize(rule);
    if (wanted > 1 && takeLeased(key, nowMs)) return 0;
    const std::int64_t taken = takeShared(key, rule, wanted, nowMs);
    if (taken <= 0) return -taken;
    if (taken > 1) {
        std::lock_guard lock(leasesMutex_);
        if (leases_.size() >= kMaxLeases)
            std::erase_if(leases_, [&](const auto& entry) {
                return entry.second.tokens == 0 || entry.second.expiresMs <= nowMs;
            });
        leases_[key] = {static_cast<int>(taken - 1), nowMs + kLeaseMs};
    }
    return 0;
}

std::optional<std::int64_t> PostgresLimitState::takeAtOnce(const std::string& key,
                                                           const BucketRule& rule,
                                                           std::int64_t nowMs) {
    if (!rule.enabled()) return 0;
    if (leaseSize(rule) > 1 && takeLeased(key, nowMs)) return 0;
    return std::nullopt;
}

bool PostgresLimitState::takeLeased(const std::string& key, std::int64_t nowMs) {
    std::lock_guard lock(leasesMutex_);
    auto found = leases_.find(key);
    if (found == leases_.end() || found->second.tokens <= 0 || found->second.expiresMs <= nowMs)
        return false;
    --found->second.tokens;
    return true;
}

std::int64_t PostgresLimitState::takeShared(const std::string& key, const BucketRule& rule,
                                            int wanted, std::int64_t nowMs) {
    auto db = pool_->borrow();

    // Buckets that have refilled completely carry no information: each process drops them
    // now and then, so the table stays the size of the active keys.
    std::int64_t last = lastSweepMs_.load();
    if (nowMs - last > kSweepEveryMs && lastSweepMs_.compare_exchange_strong(last, nowMs))
        db->run("DELETE FROM limit_buckets WHERE full_at_ms <= $1", {nowMs});

    const double perMs = rule.perSecond / 1000.0;
    if (wanted > 1) {
        const auto row = db->run(kLeaseStatement, {key, exactNumber(rule.burst), exactNumber(perMs),
                                                   nowMs, std::int64_t{wanted}});
        if (!row.empty()) {
            const auto taken = static_cast<std::int64_t>(
                std::llround(std::strtod(row.text(0, 1).c_str(), nullptr)));
            if (taken > 0) return taken;
            return -waitForOneToken(std::strtod(row.text(0, 0).c_str(), nullptr), perMs);
        }
        // No bucket yet: the upsert below creates it full and takes one token.
    }
    static const std::string statement = takeStatement("1");  // kept: prepared by its address
    const auto row =
        db->run(statement.c_str(), {key, exactNumber(rule.burst), exactNumber(perMs), nowMs});
    if (row.boolean(0, 1)) return 1;
    return -waitForOneToken(std::strtod(row.text(0, 0).c_str(), nullptr), perMs);
}

void PostgresLimitState::clear(const std::string& key) {
    {
        std::lock_guard lock(leasesMutex_);
        leases_.erase(key);
    }
    pool_->borrow()->run("DELETE FROM limit_buckets WHERE key = $1", {key});
}

}  // namespace vantor::backend
