#pragma once
// The title's rate limits, named: requests per player, login attempts per account and per
// client address, registrations per client address. Each answer is 0 (go ahead) or the
// milliseconds to wait, which the reply gives as Retry-After.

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
    // Every attempt counts, right or wrong, before the password is hashed.
    std::int64_t login(const std::string& email, const std::string& address, std::int64_t nowMs);
    std::int64_t registration(const std::string& address, std::int64_t nowMs);

private:
    BucketRule requests_;
    BucketRule loginsPerAccount_;
    BucketRule loginsPerAddress_;
    BucketRule registrationsPerAddress_;
    LimitState& state_;
};

}  // namespace vantor::backend
