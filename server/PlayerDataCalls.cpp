// A player's key/value data: merge on write, a version that counts the writes.

#include "server/Calls.h"
#include "server/Clock.h"
#include "server/PlayerDataLimits.h"
#include "server/RequestReader.h"

#include <set>

namespace vantor::backend {

namespace {

using nlohmann::json;

// Cuts spaces, tabs and line breaks off both ends and leaves those inside alone: in " a b " the
// first kept character is at 1 and the last at 3, so three characters remain. A text of nothing
// else comes back empty, which addKey reports as an empty key.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

// The quick path for getUserData: it answers only if the store already knows the version and a
// reply is held for it. An empty optional means the request needs the full path, and an option
// sent as null counts as not sent.
std::optional<std::string> getUserDataFromMemory(CallContext& context, const json& request) {
    // Only the common case: all of one's own data, asked without options.
    for (const char* option : {"Keys", "PlayFabId", "IfChangedFromDataVersion"})
        if (request.contains(option) && !request[option].is_null()) return std::nullopt;
    const auto version = context.store.knownPlayerDataVersion(context.playerId);
    if (!version) return std::nullopt;
    return context.replies.find("data:" + context.playerId, *version);
}

std::string getUserData(CallContext& context, const json& request) {
    RequestReader reader(request);
    const auto keys = reader.optionalStringArray("Keys");
    const auto other = reader.optionalString("PlayFabId");
    const auto ifChangedFrom = reader.optionalInt32("IfChangedFromDataVersion");
    reader.check();

    // Naming oneself in PlayFabId is the same as leaving it out, so private records stay visible
    // and the cache still applies.
    const std::string playerId = other.value_or(context.playerId);
    const bool own = playerId == context.playerId;
    if (!own && !context.store.playerExists(playerId))
        throw ApiError(ErrorName::AccountNotFound, "Player not found");

    // The game reads all of its own data at every scene start: serve that from the cache.
    const bool whole = own && !keys && !ifChangedFrom;
    const std::string cacheKey = "data:" + playerId;
    // Read before the data on purpose. A write landing in between files newer data under the older
    // version; the other order could file old data under the new version and keep serving it.
    const std::uint32_t version = whole ? context.store.playerDataVersion(playerId) : 0;
    if (whole)
        if (auto cached = context.replies.find(cacheKey, version)) return *cached;

    const PlayerData data = context.store.playerData(playerId);
    json records = json::object();
    // With the data at version 7, asking from 7 returns an empty Data object and asking from 6
    // returns the records. The cast to 64 bits keeps a negative number from the client from
    // turning into a huge unsigned one.
    const bool changed = !ifChangedFrom || static_cast<std::int64_t>(data.version) > *ifChangedFrom;
    if (changed) {
        // An empty Keys array is not the same as none: it matches no record, while a missing one
        // lets all of them through.
        const std::set<std::string> wanted =
            keys ? std::set<std::string>(keys->begin(), keys->end()) : std::set<std::string>();
        for (const auto& [key, record] : data.records) {
            if (keys && !wanted.count(key)) continue;
            // Another player sees only what its owner made public.
            if (!own && !record.isPublic) continue;
            records[key] = {{"Value", record.value},
                            {"LastUpdated", isoTime(record.lastUpdated)},
                            {"Permission", record.isPublic ? "Public" : "Private"}};
        }
    }
    std::string body = serialise({{"Data", records}, {"DataVersion", data.version}});
    // The cache key names only the player, so a filtered reply or another player's view must not
    // be stored under it.
    if (whole) context.replies.store(cacheKey, version, body);
    return body;
}

json updateUserData(CallContext& context, const json& request) {
    RequestReader reader(request);
    const auto data = reader.optionalNullableStringMap("Data");
    const auto keysToRemove = reader.optionalStringArray("KeysToRemove");
    const auto permission = reader.optionalString("Permission");
    reader.check();

    // Applies to every key written by this call, so rewriting a public key without Permission
    // makes it private.
    bool isPublic = false;
    if (permission) {
        if (*permission == "Public" || *permission == "public")
            isPublic = true;
        else if (*permission != "Private" && *permission != "private")
            throw ApiError::invalidField(ErrorName::InvalidParams, "Permission",
                                         "Permission must be Private or Public.");
    }

    DataChange change;
    change.isPublic = isPublic;
    change.now = context.now;
    change.maxTotalBytes = kMaxPlayerDataBytes;
    RequestReader problems(request);
    // Checks one key and queues it, with no value meaning removal. Keys are compared after
    // trimming, so " a" and "a" share one entry and the later one wins.
    auto addKey = [&](const std::string& rawKey, std::optional<std::string> value) {
        const std::string key = trimmed(rawKey);
        if (key.empty())
            problems.fail("Data", "Keys may not be empty.");
        else if (key[0] == '!')
            problems.fail("Data", "Keys may not begin with '!': " + key);
        else if (key.size() > kMaxKeyBytes)
            problems.fail("Data",
                          "Keys are limited to " + std::to_string(kMaxKeyBytes) + " bytes.");
        else if (value && value->size() > kMaxValueBytes)
            problems.fail("Data", "The value of " + key + " exceeds " +
                                      std::to_string(kMaxValueBytes) + " bytes.");
        else
            change.set[key] = std::move(value);
    };
    if (data)
        for (const auto& [key, value] : *data)
            addKey(key, value);
    // Runs after Data, so a key named in both is removed.
    if (keysToRemove)
        for (const auto& key : *keysToRemove)
            addKey(key, std::nullopt);
    problems.check();
    // Counts distinct trimmed keys, writes and removals together.
    if (change.set.size() > kMaxKeysPerUpdate)
        throw ApiError(ErrorName::TooManyKeys, "At most " + std::to_string(kMaxKeysPerUpdate) +
                                                   " keys may be updated at once.");

    const DataChangeResult result = context.store.updatePlayerData(context.playerId, change);
    if (result.tooLarge)
        throw ApiError::invalidField(
            ErrorName::InvalidParams, "Data",
            "Player data would exceed " + std::to_string(kMaxPlayerDataBytes) + " bytes.");
    return {{"DataVersion", result.version}};
}

}  // namespace vantor::backend
