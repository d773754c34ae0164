#include "server/CallLimits.h"

#include <cctype>

namespace vantor::backend {

namespace {

BucketRule perSecond(const RateLimitConfig& config) {
    return {config.burst, config.requestsPerSecond};
}

BucketRule perMinute(const AttemptLimitConfig& config) {
    return {config.burst, config.perMinute / 60.0};
}

// E-mail addresses are one account whatever their ASCII case.
std::string accountKey(const std::string& email) {
    std::string key = "login-account:";
    for (unsigned char c : email)
        key += static_cast<char>(std::tolower(c));
    return key;
}

}  // namespace

CallLimits::CallLimits(const TitleConfig& title, LimitState& state)
    : requests_(perSecond(title.rateLimit)),
      loginsPerAccount_(perMinute(title.loginLimits.perAccount)),
      loginsPerAddress_(perMinute(title.loginLimits.perAddress)),
      registrationsPerAddress_(perMinute(title.loginLimits.registrationsPerAddress)),
      state_(state) {}

std::int64_t CallLimits::request(const std::string& playerId, std::int64_t nowMs) {
    return state_.take("player:" + playerId, requests_, nowMs);
}

std::optional<std::int64_t> CallLimits::requestAtOnce(const std::string& playerId,
                                                      std::int64_t nowMs) {
    return state_.takeAtOnce("player:" + playerId, requests_, nowMs);
}

std::int64_t CallLimits::login(const std::string& email, const std::string& address,
                               std::int64_t nowMs) {
    // The address first: a flood from one address must not use up its victims' accounts.
    if (const auto wait = state_.take("login-address:" + address, loginsPerAddress_, nowMs))
        return wait;
    return state_.take(accountKey(email), loginsPerAccount_, nowMs);
}

std::int64_t CallLimits::registration(const std::string& address, std::int64_t nowMs) {
    return state_.take("register-address:" + address, registrationsPerAddress_, nowMs);
}

}  // namespace vantor::backend
