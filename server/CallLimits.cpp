#include "server/CallLimits.h"

#include <algorithm>
#include <cctype>

namespace vantor::backend {

namespace {

BucketRule perSecond(const RateLimitConfig& config) {
    return {config.burst, config.requestsPerSecond};
}

// Buckets refill per second: perMinute 30 becomes 0.5 a second, with the burst unchanged.
BucketRule perMinute(const AttemptLimitConfig& config) {
    return {config.burst, config.perMinute / 60.0};
}

// E-mail addresses are one account whatever their ASCII case.
std::string accountKey(const std::string& email) {
    std::string key = "login-account:";
    // unsigned char matters: a negative value passed to tolower is undefined behaviour.
    for (unsigned char c : email)
        key += static_cast<char>(std::tolower(c));
    return key;
}

// An address comes first and holds no space, so no e-mail address can make another's key.
std::string pairKey(const std::string& email, const std::string& address) {
    return "login-pair:" + address + " " + accountKey(email);
}

// A rerun is not made sooner than this, so a bucket that is nearly full again does not make
// an attempt spin.
constexpr std::int64_t kMinDelayStepMs = 100;

}  // namespace

CallLimits::CallLimits(const TitleConfig& title, LimitState& state)
    : requests_(perSecond(title.rateLimit)),
      loginsPerAccountAndAddress_(perMinute(title.loginLimits.perAccountAndAddress)),
      loginsPerAccount_(perMinute(title.loginLimits.perAccount)),
      accountMaxDelayMs_(
          static_cast<std::int64_t>(title.loginLimits.accountMaxDelaySeconds * 1000)),
      loginsPerAddress_(perMinute(title.loginLimits.perAddress)),
      registrationsPerAddress_(perMinute(title.loginLimits.registrationsPerAddress)),
      grantsPerDay_{static_cast<double>(title.clientGrants.maxPerDay),
                    title.clientGrants.maxPerDay / 86400.0},
      state_(state) {}

std::int64_t CallLimits::request(const std::string& playerId, std::int64_t nowMs) {
    return state_.take("player:" + playerId, requests_, nowMs);
}

std::optional<std::int64_t> CallLimits::requestAtOnce(const std::string& playerId,
                                                      std::int64_t nowMs) {
    return state_.takeAtOnce("player:" + playerId, requests_, nowMs);
}

CallLimits::LoginVerdict CallLimits::login(const std::string& email, const std::string& address,
                                           std::int64_t nowMs, std::int64_t delayedMs) {
    if (delayedMs == 0) {
        // The address first: a flood from one address must not use up its victims' pairs.
        if (const auto wait = state_.take("login-address:" + address, loginsPerAddress_, nowMs))
            return {wait, 0};
        if (const auto wait =
                state_.take(pairKey(email, address), loginsPerAccountAndAddress_, nowMs))
            return {wait, 0};
    }
    if (delayedMs >= accountMaxDelayMs_) return {};
    const auto wait = state_.take(accountKey(email), loginsPerAccount_, nowMs);
    if (wait == 0) return {};
    return {0, std::min(std::max(wait, kMinDelayStepMs), accountMaxDelayMs_ - delayedMs)};
}

void CallLimits::loginSucceeded(const std::string& email, const std::string& address) {
    if (loginsPerAccountAndAddress_.enabled()) state_.clear(pairKey(email, address));
}

std::int64_t CallLimits::grant(const std::string& playerId, const std::string& currency,
                               std::int32_t amount, std::int64_t nowMs) {
    return state_.take("grant:" + playerId + " " + currency, grantsPerDay_, nowMs, amount);
}

std::int64_t CallLimits::registration(const std::string& address, std::int64_t nowMs) {
    return state_.take("register-address:" + address, registrationsPerAddress_, nowMs);
}

}  // namespace vantor::backend
