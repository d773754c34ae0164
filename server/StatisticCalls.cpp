// Player statistics and the leaderboards ranked on them.

#include "server/Calls.h"
#include "server/RequestReader.h"

#include <algorithm>
#include <map>
#include <set>

namespace vantor::backend {

namespace {

using nlohmann::json;

// A larger MaxResultsCount is cut to this, not refused.
constexpr std::int32_t kMaxLeaderboardRows = 100;
constexpr std::int32_t kDefaultLeaderboardRows = 10;
// The error text in updatePlayerStatistics spells out this number, so change both together.
constexpr std::size_t kMaxStatisticsPerUpdate = 50;

}  // namespace

// Validates the whole list before writing: any bad entry throws before updateStatistics(), so a
// refused request stores nothing. The accepted entries then go to the store in one call, which is
// one transaction.
json updatePlayerStatistics(CallContext& context, const json& request) {
    if (!context.title.permissions.postStatistics)
        throw ApiError(ErrorName::NotAuthorized,
                       "This title does not let clients post statistics.");
    RequestReader reader(request);
    const json* list = reader.requiredArray("Statistics");
    reader.check();
    if (list->size() > kMaxStatisticsPerUpdate)
        throw ApiError::invalidField(ErrorName::InvalidParams, "Statistics",
                                     "At most 50 statistics may be updated at once.");

    std::vector<StatisticWrite> writes;
    // `verified` keeps pointers into `writes`. Reserving room for the full list means push_back
    // never reallocates, which would leave those pointers dangling.
    writes.reserve(list->size());
    std::vector<const StatisticWrite*> verified;
    for (const auto& entry : *list) {
        if (!entry.is_object())
            throw ApiError::invalidField(ErrorName::InvalidParams, "Statistics",
                                         "Each statistic must be an object.");
        RequestReader fields(entry);
        const std::string name = fields.requiredString("StatisticName");
        const std::int32_t value = fields.requiredInt32("Value");
        // Read but its value is dropped; the versions this file sends back are always 0.
        fields.optionalInt32("Version");
        fields.check();
        const StatisticConfig* statistic = context.title.findStatistic(name);
        if (!statistic)
            throw ApiError::invalidField(ErrorName::StatisticNotFound, "StatisticName",
                                         "Statistic not found: " + name);
        // The aggregation comes from the title's configuration, not from the request.
        writes.push_back({name, value, statistic->aggregation});
        if (statistic->verifiedOnly) verified.push_back(&writes.back());
    }
    // A verified statistic is raised by a game the server played again, never by a client;
    // a write that does not raise it (the zeros of a new account) passes.
    if (!verified.empty()) {
        // The player's statistics are read only when the request names a verified one, so ordinary
        // updates skip this query.
        std::map<std::string, std::int32_t> held;
        for (const auto& record : context.store.statistics(context.playerId))
            held[record.name] = record.value;
        for (const StatisticWrite* write : verified) {
            const auto it = held.find(write->name);
            // A statistic the player does not have yet counts as 0. With 500 held, a write of 500
            // passes and 501 is refused; with none held, 1 is refused.
            if (write->value > (it == held.end() ? 0 : it->second))
                throw ApiError::invalidField(ErrorName::NotAuthorized, "StatisticName",
                                             write->name +
                                                 " is ranked from verified games only: send the "
                                                 "game with ExecuteCloudScript \"submitGame\".");
        }
    }
    context.store.updateStatistics(context.playerId, writes, context.now);
    return json::object();
}

json getPlayerStatistics(CallContext& context, const json& request) {
    RequestReader reader(request);
    const auto names = reader.optionalStringArray("StatisticNames");
    reader.check();
    // Leaving StatisticNames out returns every statistic, while an empty array returns none: the
    // loop tests `names` itself, not whether `wanted` is empty. Names the player has no value for
    // are simply absent from the answer.
    const std::set<std::string> wanted =
        names ? std::set<std::string>(names->begin(), names->end()) : std::set<std::string>();
    // Starts as an explicit array so that a player without statistics gets [] and not null.
    json statistics = json::array();
    for (const auto& record : context.store.statistics(context.playerId)) {
        if (names && !wanted.count(record.name)) continue;
        statistics.push_back(
            {{"StatisticName", record.name}, {"Value", record.value}, {"Version", 0}});
    }
    return {{"Statistics", statistics}};
}

namespace {

std::string leaderboardCacheKey(const std::string& name, std::int32_t start, std::int32_t rows) {
    // The last two parts are numbers without colons, so a colon in the name cannot make two
    // different requests share a key. Ten rows of "score" from the top give "board:score:0:10".
    return "board:" + name + ":" + std::to_string(start) + ":" + std::to_string(rows);
}

}  // namespace

// Answers from the reply cache without querying the database; nullopt means the request must go
// through getLeaderboard. The title's statistics are not checked here, because getLeaderboard
// stores a reply only after it has found the name there.
std::optional<std::string> getLeaderboardFromMemory(CallContext& context, const json& request) {
    RequestReader reader(request);
    const auto name = reader.optionalString("StatisticName");
    const std::int32_t start = reader.optionalInt32("StartPosition").value_or(0);
    const std::int32_t count =
        reader.optionalInt32("MaxResultsCount").value_or(kDefaultLeaderboardRows);
    // Anything to complain about is left to the full call.
    if (reader.hasProblems() || !name || start < 0 || count < 1) return std::nullopt;
    const auto version = context.store.knownStatisticsVersion();
    if (!version) return std::nullopt;
    // The count must be capped exactly as in getLeaderboard, or the keys would differ and the
    // lookup would miss. Requests for 100 and for 250 rows share one entry.
    return context.replies.find(
        leaderboardCacheKey(*name, start, std::min(count, kMaxLeaderboardRows)), *version);
}

std::string getLeaderboard(CallContext& context, const json& request) {
    RequestReader reader(request);
    const std::string name = reader.requiredString("StatisticName");
    const std::int32_t start = reader.optionalInt32("StartPosition").value_or(0);
    const std::int32_t count =
        reader.optionalInt32("MaxResultsCount").value_or(kDefaultLeaderboardRows);
    reader.check();
    // These two range checks mirror the conditions on which getLeaderboardFromMemory gives up, so
    // such requests get their error here.
    if (start < 0)
        throw ApiError::invalidField(ErrorName::InvalidParams, "StartPosition",
                                     "StartPosition may not be negative.");
    if (count < 1)
        throw ApiError::invalidField(ErrorName::InvalidParams, "MaxResultsCount",
                                     "MaxResultsCount must be at least 1.");
    if (!context.title.findStatistic(name))
        throw ApiError::invalidField(ErrorName::StatisticNotFound, "StatisticName",
                                     "Statistic not found: " + name);

    // Every player asks for the same top 50: build it once per change of any statistic.
    const std::int32_t rowsWanted = std::min(count, kMaxLeaderboardRows);
    const std::string cacheKey = leaderboardCacheKey(name, start, rowsWanted);
    // Read the version before the rows. If a write lands in between, newer rows are kept under the
    // older version and are merely built again later; the other order could keep old rows under
    // the new version and go on serving them.
    const std::uint64_t version = context.store.statisticsVersion();
    if (auto cached = context.replies.find(cacheKey, version)) return *cached;

    json rows = json::array();
    for (const auto& row : context.store.leaderboard(name, start, rowsWanted)) {
        json entry = {
            {"PlayFabId", row.playerId}, {"StatValue", row.value}, {"Position", row.position}};
        // A player without a display name gets no DisplayName field at all, rather than an empty
        // string.
        if (!row.displayName.empty()) entry["DisplayName"] = row.displayName;
        rows.push_back(std::move(entry));
    }
    // The cache holds the finished text, so a hit skips both the query and the serialising.
    std::string body = serialise({{"Leaderboard", rows}, {"Version", 0}});
    context.replies.store(cacheKey, version, body);
    return body;
}

}  // namespace vantor::backend
