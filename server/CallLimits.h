#pragma once
// The title's rate limits, named: requests per player, login attempts per account and address
// pair, per account and per client address, registrations per client address. Each answer is
// 0 (go ahead) or the milliseconds to wait, which the reply gives as Retry-After.

#include "server/LimitState.h"
#include "server/TitleConfig.h"

#include <cstdint>
#include <string>

namespace vantor::backend {

class CallLimits {
public:
    CallLimits(const TitleConfig& title, LimitState& state);

    // Counted per player, not per ticket: a new login hands out a new ticket, not new requests.
    std::int64_t request(const std::string& playerId, std::int64_t nowMs);
    // The same without waiting on a shared state's database: nullopt when it would.
    std::optional<std::int64_t> requestAtOnce(const std::string& playerId, std::int64_t nowMs);
    // What a login attempt may do: go ahead, wait `refuseMs` (429), or run again after
    // `delayMs` (the account is over its own bound: slowed, not refused).
    struct LoginVerdict {
        std::int64_t refuseMs = 0;
        std::int64_t delayMs = 0;
    };
    // Every attempt counts before the password is hashed: against its address and against the
    // pair of its account and address (refused over either), then against its account (delayed
    // over it). `delayedMs` is how long this attempt was delayed already; once that is the
    // title's most, it goes ahead, and the address and pair are not counted again on a rerun.
    LoginVerdict login(const std::string& email, const std::string& address, std::int64_t nowMs,
                       std::int64_t delayedMs);
    // The right password: the pair's failures are forgotten.
    void loginSucceeded(const std::string& email, const std::string& address);
    std::int64_t registration(const std::string& address, std::int64_t nowMs);
    // A client's grant of `amount` to its own balance in `currency`, against the title's
    // bound per player and day.
    std::int64_t grant(const std::string& playerId, const std::string& currency,
                       std::int32_t amount, std::int64_t nowMs);

private:
    BucketRule requests_;
    BucketRule loginsPerAccountAndAddress_;
    BucketRule loginsPerAccount_;
    std::int64_t accountMaxDelayMs_;
    BucketRule loginsPerAddress_;
    BucketRule registrationsPerAddress_;
    BucketRule grantsPerDay_;
    LimitState& state_;
};

}  // namespace vantor::backend
