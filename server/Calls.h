#pragma once
// The calls of the Client API this server answers. Each handler reads its request, does its
// work through the Store and returns the "data" object of the reply, or throws ApiError.

#include "server/CallLimits.h"
#include "server/ReplyCache.h"
#include "server/Store.h"
#include "server/TitleConfig.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vantor::backend {

struct CallContext {
    const TitleConfig& title;
    Store& store;
    std::int64_t now;
    std::string playerId;  // the session's player; empty on the calls that log in
    ReplyCache& replies;
    CallLimits& limits;
    const std::string& clientAddress;  // the peer's IP address, for the per-address limits
    std::int64_t delayedMs = 0;        // how long this request was held back already
};

// Thrown by a handler that wants its request run again after `ms` (a login slowed by its
// account's bound); the connection waits on a timer, holding no thread.
struct CallDelayed {
    std::int64_t ms;
};

using CallHandler = nlohmann::json (*)(CallContext& context, const nlohmann::json& request);
// For the hot reads whose "data" is served from the ReplyCache already serialised.
using SerialisedCallHandler = std::string (*)(CallContext& context, const nlohmann::json& request);

// The same reads answered from the ReplyCache alone, never touching the store's database:
// nullopt whenever that is not possible (then the call runs on a worker as usual).
using MemoryCallHandler = std::optional<std::string> (*)(CallContext& context,
                                                         const nlohmann::json& request);

struct CallEntry {
    const char* name;
    bool needsSession;
    CallHandler handler;
    SerialisedCallHandler serialisedHandler = nullptr;
    MemoryCallHandler memoryHandler = nullptr;
    // The call's work is one store write and nothing slow (no password hash), so it may run
    // on the store's writer inside a group commit rather than on a worker that waits for it.
    bool groupedWrite = false;
    // A change that an X-Request-Id makes happen once: a repeat of the request is answered
    // with the first answer, kept for a day (BackendService).
    bool takesRequestId = false;
    // The call hashes a password: it runs on the hashing threads, never on the workers, so
    // a flood of logins cannot hold up the other calls.
    bool hashesPassword = false;
};

// The text of a "data" object, with invalid UTF-8 replaced rather than thrown on.
std::string serialise(const nlohmann::json& data);

// nullptr for a name the server does not know.
const CallEntry* findCall(std::string_view name);

// Accounts and profiles.
nlohmann::json registerPlayFabUser(CallContext& context, const nlohmann::json& request);
nlohmann::json loginWithEmailAddress(CallContext& context, const nlohmann::json& request);
nlohmann::json getPlayerProfile(CallContext& context, const nlohmann::json& request);
nlohmann::json updateUserTitleDisplayName(CallContext& context, const nlohmann::json& request);

// Player data.
std::string getUserData(CallContext& context, const nlohmann::json& request);
std::optional<std::string> getUserDataFromMemory(CallContext& context,
                                                 const nlohmann::json& request);
nlohmann::json updateUserData(CallContext& context, const nlohmann::json& request);

// Statistics and leaderboards.
nlohmann::json updatePlayerStatistics(CallContext& context, const nlohmann::json& request);
nlohmann::json getPlayerStatistics(CallContext& context, const nlohmann::json& request);
std::string getLeaderboard(CallContext& context, const nlohmann::json& request);
std::optional<std::string> getLeaderboardFromMemory(CallContext& context,
                                                    const nlohmann::json& request);

// The server's functions: startGame, submitGame, getReplay.
nlohmann::json executeCloudScript(CallContext& context, const nlohmann::json& request);

// Currencies, catalogue and inventory.
nlohmann::json getCatalogItems(CallContext& context, const nlohmann::json& request);
nlohmann::json getUserInventory(CallContext& context, const nlohmann::json& request);
nlohmann::json purchaseItem(CallContext& context, const nlohmann::json& request);
nlohmann::json consumeItem(CallContext& context, const nlohmann::json& request);
nlohmann::json addUserVirtualCurrency(CallContext& context, const nlohmann::json& request);
nlohmann::json subtractUserVirtualCurrency(CallContext& context, const nlohmann::json& request);

}  // namespace vantor::backend
