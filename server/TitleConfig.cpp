/*
 * Turns the title's JSON text into a TitleConfig and answers lookups in it by name. load reads the
 * file and hands the text to parse, which fills one config from top to bottom and throws at the
 * first value it can't accept, so a caller gets a complete config or an exception. Currencies are
 * read before catalogs because item prices are checked against them.
 */
#include "server/TitleConfig.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vantor::backend {

namespace {

using nlohmann::json;

// The match is exact and case-sensitive, so "last" throws.
Aggregation parseAggregation(const std::string& text) {
    if (text == "Last") return Aggregation::Last;
    if (text == "Max") return Aggregation::Max;
    if (text == "Min") return Aggregation::Min;
    if (text == "Sum") return Aggregation::Sum;
    throw std::runtime_error("unknown statistic aggregation \"" + text + "\"");
}

}  // namespace

// Scans in file order, so of two items with the same id the first is found. The pointer refers to
// an element of items and is valid only while that vector is neither changed nor destroyed.
const CatalogItemConfig* CatalogConfig::findItem(const std::string& itemId) const {
    for (const auto& item : items)
        if (item.itemId == itemId) return &item;
    return nullptr;
}

const CurrencyConfig* TitleConfig::findCurrency(const std::string& code) const {
    for (const auto& currency : currencies)
        if (currency.code == code) return &currency;
    return nullptr;
}

const CatalogConfig* TitleConfig::findCatalog(const std::string& version) const {
    for (const auto& catalog : catalogs)
        if (catalog.version == version) return &catalog;
    return nullptr;
}

const StatisticConfig* TitleConfig::findStatistic(const std::string& name) const {
    for (const auto& statistic : statistics)
        if (statistic.name == name) return &statistic;
    return nullptr;
}

TitleConfig TitleConfig::parse(const std::string& jsonText) {
    const json doc = json::parse(jsonText);
    TitleConfig config;
    config.titleId = doc.at("TitleId").get<std::string>();
    for (const auto& c : doc.at("Currencies")) {
        CurrencyConfig currency;
        currency.code = c.at("Code").get<std::string>();
        // An absent key takes the fallback, here the code itself; a key that is present with the
        // wrong type throws instead.
        currency.displayName = c.value("DisplayName", currency.code);
        currency.initialDeposit = c.value("InitialDeposit", 0);
        config.currencies.push_back(currency);
    }
    for (const auto& c : doc.at("Catalogs")) {
        CatalogConfig catalog;
        catalog.version = c.at("CatalogVersion").get<std::string>();
        for (const auto& i : c.at("Items")) {
            CatalogItemConfig item;
            item.itemId = i.at("ItemId").get<std::string>();
            item.itemClass = i.value("ItemClass", "");
            item.displayName = i.value("DisplayName", item.itemId);
            item.description = i.value("Description", "");
            item.usageCount = i.value("UsageCount", 0);
            for (const auto& [code, price] : i.at("VirtualCurrencyPrices").items()) {
                if (!config.findCurrency(code))
                    throw std::runtime_error("item " + item.itemId +
                                             " is priced in unknown currency " + code);
                item.prices[code] = price.get<std::int32_t>();
                if (item.prices[code] < 0)
                    throw std::runtime_error("item " + item.itemId + " has a negative price");
            }
            catalog.items.push_back(item);
        }
        config.catalogs.push_back(catalog);
    }
    // Without the key, the first catalog in the file becomes the default. The empty() test keeps
    // catalogs[0] from being read when there are none, which leaves the name empty.
    config.defaultCatalog = doc.value(
        "DefaultCatalog", config.catalogs.empty() ? std::string() : config.catalogs[0].version);
    for (const auto& s : doc.at("Statistics")) {
        StatisticConfig statistic;
        statistic.name = s.at("StatisticName").get<std::string>();
        statistic.aggregation = parseAggregation(s.value("Aggregation", "Last"));
        statistic.verifiedOnly = s.value("VerifiedOnly", false);
        config.statistics.push_back(statistic);
    }
    // doc is const, and operator[] on a const json must not be given a missing key, so each
    // optional section is guarded by contains().
    if (doc.contains("ClientPermissions")) {
        const json& p = doc["ClientPermissions"];
        config.permissions.postStatistics = p.value("PostPlayerStatistics", false);
        config.permissions.addVirtualCurrency = p.value("AddUserVirtualCurrency", false);
        config.permissions.subtractVirtualCurrency = p.value("SubtractUserVirtualCurrency", false);
    }
    if (doc.contains("ClientGrantLimits")) {
        const json& g = doc["ClientGrantLimits"];
        config.clientGrants.maxAmount = g.value("MaxAmount", config.clientGrants.maxAmount);
        config.clientGrants.maxPerDay = g.value("MaxPerDay", config.clientGrants.maxPerDay);
        const ClientGrantConfig& grants = config.clientGrants;
        // With a daily bound set, the bound per call must lie between 1 and that bound. MaxPerDay
        // 50 alone fails, because MaxAmount then keeps its default of 100. With MaxPerDay 0, any
        // MaxAmount from 0 up passes.
        if (grants.maxAmount < 0 || grants.maxPerDay < 0 ||
            (grants.maxPerDay > 0 &&
             (grants.maxAmount == 0 || grants.maxAmount > grants.maxPerDay)))
            throw std::runtime_error(
                "ClientGrantLimits: MaxAmount must be at most MaxPerDay (a grant over a day's "
                "bound could never be made)");
    }
    if (doc.contains("RateLimit")) {
        config.rateLimit.requestsPerSecond = doc["RateLimit"].value("RequestsPerSecond", 0.0);
        // Burst falls back to the rate read just before, so the order matters: 20 requests per
        // second without a Burst gives a burst of 20.
        config.rateLimit.burst =
            doc["RateLimit"].value("Burst", config.rateLimit.requestsPerSecond);
    }
    if (doc.contains("LoginRateLimit")) {
        const auto& limits = doc["LoginRateLimit"];
        // The parameter hides the outer config and refers to one limit in it. A limit the section
        // doesn't name keeps its header default, but one named without PerMinute gets 0:
        // "PerAddress": {} turns 20 and 40 into 0 and 0.
        auto read = [&](const char* name, AttemptLimitConfig& config) {
            if (!limits.contains(name)) return;
            config.perMinute = limits[name].value("PerMinute", 0.0);
            config.burst = limits[name].value("Burst", config.perMinute);
        };
        read("PerAccountAndAddress", config.loginLimits.perAccountAndAddress);
        read("PerAccount", config.loginLimits.perAccount);
        if (limits.contains("PerAccount"))
            config.loginLimits.accountMaxDelaySeconds =
                limits["PerAccount"].value("MaxDelaySeconds", 5.0);
        read("PerAddress", config.loginLimits.perAddress);
        read("RegistrationsPerAddress", config.loginLimits.registrationsPerAddress);
    }
    if (doc.contains("PasswordHash")) {
        config.passwordHash.opsLimit = doc["PasswordHash"].value("OpsLimit", std::uint64_t{2});
        // The file gives KiB and the field holds bytes: the fallback 65536 becomes 67108864, equal
        // to the header's default.
        config.passwordHash.memLimitBytes =
            doc["PasswordHash"].value("MemLimitKiB", std::uint64_t{65536}) * 1024;
    }
    config.sessionLifetimeSeconds = doc.value("SessionLifetimeSeconds", std::int64_t{86400});
    if (doc.contains("Games")) {
        const json& g = doc["Games"];
        config.games.gameLifetimeSeconds =
            g.value("GameLifetimeSeconds", config.games.gameLifetimeSeconds);
        config.games.openGamesPerPlayer =
            g.value("OpenGamesPerPlayer", config.games.openGamesPerPlayer);
        config.games.replayLifetimeSeconds =
            g.value("ReplayLifetimeSeconds", config.games.replayLifetimeSeconds);
    }
    if (config.titleId.empty()) throw std::runtime_error("TitleId is empty");
    // An empty name is let through so that a title without catalogs can load; any other name must
    // match a catalog read above.
    if (!config.defaultCatalog.empty() && !config.findCatalog(config.defaultCatalog))
        throw std::runtime_error("DefaultCatalog names no catalog");
    return config;
}

TitleConfig TitleConfig::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read title configuration " + path);
    std::stringstream text;
    text << in.rdbuf();
    // JSON errors derive from std::exception, so the catch covers them along with parse's own
    // throws and puts the path in front of each message.
    try {
        return parse(text.str());
    } catch (const std::exception& e) {
        throw std::runtime_error("title configuration " + path + ": " + e.what());
    }
}

std::string shippedTitleConfigPath() {
    // Beside the program's folder in share/vantor/, installed or in the build tree (whose test
    // programs sit a folder or two deeper).
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "title.json";
    const std::string from = program.parent_path().string();
    // For a program in /opt/v/bin this tries /opt/v/share, then /opt/v/bin/share, then /opt/share,
    // and the first file found wins.
    for (const char* up : {"/..", "", "/../.."}) {
        const std::string candidate = from + up + "/share/vantor/title.json";
        // With ec passed, a path that can't be examined counts as not found instead of throwing.
        if (std::filesystem::exists(candidate, ec)) return candidate;
    }
    // Not found: the path it should have been at, for the error message.
    return from + "/../share/vantor/title.json";
}

}  // namespace vantor::backend
