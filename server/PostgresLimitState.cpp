#include "server/PostgresLimitState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vantor::backend {

namespace {

std::string exactNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The refill of the memory buckets, done by the database on the row it has locked:
// $2 the burst, $3 tokens per millisecond, $4 now, $5 the tokens to take. A new bucket starts
// full. Every SET
// expression sees the row as it was, so the refilled amount is spelled out in each.
std::string takeStatement() {
    const std::string refilled =
        "least($2::float8, b.tokens + greatest(0, $4::bigint - "
        "b.updated_ms) * $3::float8)";
    const std::string left = "(CASE WHEN " + refilled + " >= $5::float8 THEN " + refilled +
                             " - $5::float8 ELSE " + refilled + " END)";
    return "INSERT INTO limit_buckets AS b(key, tokens, updated_ms, full_at_ms, taken) "
           "VALUES($1, CASE WHEN $2::float8 >= $5::float8 THEN $2::float8 - $5::float8 "
           "ELSE $2::float8 END, "
           "$4::bigint, $4::bigint + ceil(least($5::float8, $2::float8) / $3::float8)::bigint, "
           "$2::float8 >= $5::float8) "
           "ON CONFLICT(key) DO UPDATE SET tokens = " +
           left + ", taken = " + refilled +
           " >= $5::float8, updated_ms = $4::bigint, "
           "full_at_ms = $4::bigint + ceil(($2::float8 - " +
           left + ") / $3::float8)::bigint RETURNING tokens, taken";
}

}  // namespace

PostgresLimitState::PostgresLimitState(std::shared_ptr<PgConnectionPool> pool)
    : pool_(std::move(pool)) {}

std::int64_t PostgresLimitState::take(const std::string& key, const BucketRule& rule,
                                      std::int64_t nowMs, double tokens) {
    if (!rule.enabled()) return 0;
    auto db = pool_->borrow();

    // Buckets that have refilled completely carry no information: each process drops them
    // now and then, so the table stays the size of the active keys.
    std::int64_t last = lastSweepMs_.load();
    if (nowMs - last > kSweepEveryMs && lastSweepMs_.compare_exchange_strong(last, nowMs))
        db->run("DELETE FROM limit_buckets WHERE full_at_ms <= $1", {nowMs});

    static const std::string statement = takeStatement();  // kept: prepared by its address
    const double perMs = rule.perSecond / 1000.0;
    const auto row = db->run(statement.c_str(), {key, exactNumber(rule.burst), exactNumber(perMs),
                                                 nowMs, exactNumber(tokens)});
    if (row.boolean(0, 1)) return 0;
    const double left = std::strtod(row.text(0, 0).c_str(), nullptr);
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil((tokens - left) / perMs)));
}

void PostgresLimitState::clear(const std::string& key) {
    pool_->borrow()->run("DELETE FROM limit_buckets WHERE key = $1", {key});
}

}  // namespace vantor::backend
