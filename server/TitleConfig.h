#pragma once
// The title's configuration: everything a deployment chooses about its game, read from one JSON
// file (title.json beside the server, or --title FILE).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantor::backend {

enum class Aggregation { Last, Max, Min, Sum };

struct CurrencyConfig {
    std::string code;
    std::string displayName;
    std::int32_t initialDeposit = 0;
};

struct CatalogItemConfig {
    std::string itemId;
    std::string itemClass;
    std::string displayName;
    std::string description;
    std::int32_t usageCount = 0;                 // uses granted per purchase; 0 = not consumable
    std::map<std::string, std::int32_t> prices;  // currency code -> price
};

struct CatalogConfig {
    std::string version;
    std::vector<CatalogItemConfig> items;

    const CatalogItemConfig* findItem(const std::string& itemId) const;
};

struct StatisticConfig {
    std::string name;
    Aggregation aggregation = Aggregation::Last;
    // Raised only by a game the server played again ("submitGame"), never by a client's
    // UpdatePlayerStatistics.
    bool verifiedOnly = false;
};

struct ClientPermissions {
    bool postStatistics = false;
    bool addVirtualCurrency = false;
    bool subtractVirtualCurrency = false;
};

// What a client may add to its own balance with AddUserVirtualCurrency, per currency. The
// game's rewards need the call; these bound it. 0 switches a bound off.
struct ClientGrantConfig {
    std::int32_t maxAmount = 100;   // in one call
    std::int32_t maxPerDay = 1000;  // per player: at once, then refilling at this much a day
};

struct RateLimitConfig {
    double requestsPerSecond = 0;  // 0 switches the limit off
    double burst = 0;
};

// Attempts of one kind from one source: `burst` at once, then `perMinute`.
struct AttemptLimitConfig {
    double perMinute = 0;  // 0 switches the limit off
    double burst = 0;
};

// Logins and registrations, which hash a password and tell whether an account exists.
struct LoginLimitConfig {
    // Failed logins to one account from one address: the bound on guessing, which never
    // touches the owner's own address.
    AttemptLimitConfig perAccountAndAddress{6, 10};
    // Logins to one account from anywhere, far higher: over it an attempt is slowed (delayed
    // up to `accountMaxDelaySeconds`), never refused, so no one can lock an owner out.
    AttemptLimitConfig perAccount{60, 100};
    double accountMaxDelaySeconds = 5;
    AttemptLimitConfig perAddress{20, 40};
    AttemptLimitConfig registrationsPerAddress{2, 10};
};

// libsodium Argon2id cost. Production wants the interactive limits; a test suite under
// sanitizers wants the minimum.
struct PasswordHashConfig {
    std::uint64_t opsLimit = 2;
    std::uint64_t memLimitBytes = 64ull << 20;
};

// The games the server issues for verified statistics and the replays it keeps of them.
struct GameLimitConfig {
    std::int64_t gameLifetimeSeconds = 2 * 60 * 60;  // a game id is taken until then
    std::size_t openGamesPerPlayer = 8;              // older ones are dropped
    std::int64_t replayLifetimeSeconds = 90 * 24 * 60 * 60;
};

struct TitleConfig {
    std::string titleId;
    std::vector<CurrencyConfig> currencies;
    std::vector<CatalogConfig> catalogs;
    std::string defaultCatalog;
    std::vector<StatisticConfig> statistics;
    ClientPermissions permissions;
    ClientGrantConfig clientGrants;
    RateLimitConfig rateLimit;
    LoginLimitConfig loginLimits;
    PasswordHashConfig passwordHash;
    std::int64_t sessionLifetimeSeconds = 24 * 60 * 60;
    GameLimitConfig games;

    const CurrencyConfig* findCurrency(const std::string& code) const;
    const CatalogConfig* findCatalog(const std::string& version) const;
    const StatisticConfig* findStatistic(const std::string& name) const;

    // Throws std::runtime_error naming the file and the problem.
    static TitleConfig load(const std::string& path);
    static TitleConfig parse(const std::string& jsonText);
};

// The title.json that ships beside the server sources.
std::string shippedTitleConfigPath();

}  // namespace vantor::backend
