/*
 * Maps a call's name to the handler and flags the server runs it with, and turns a reply's data
 * into text. The table is built on the first findCall and lives until the program ends, so the
 * returned pointer can be kept. Rows fill CallEntry by position, so a new field belongs at its
 * end.
 */
#include "server/Calls.h"

namespace vantor::backend {

std::string serialise(const nlohmann::json& data) {
    return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const CallEntry* findCall(std::string_view name) {
    static const CallEntry calls[] = {
        {"AddUserVirtualCurrency", true, addUserVirtualCurrency, nullptr, nullptr, true, true},
        {"ConsumeItem", true, consumeItem, nullptr, nullptr, true, true},
        {"ExecuteCloudScript", true, executeCloudScript},
        {"GetCatalogItems", true, getCatalogItems},
        {"GetLeaderboard", true, nullptr, getLeaderboard, getLeaderboardFromMemory},
        {"GetPlayerProfile", true, getPlayerProfile},
        {"GetPlayerStatistics", true, getPlayerStatistics},
        {"GetUserData", true, nullptr, getUserData, getUserDataFromMemory},
        {"GetUserInventory", true, getUserInventory},
        {"LoginWithEmailAddress", false, loginWithEmailAddress, nullptr, nullptr, false, false,
         true},
        {"PurchaseItem", true, purchaseItem, nullptr, nullptr, true, true},
        {"RegisterPlayFabUser", false, registerPlayFabUser, nullptr, nullptr, false, false, true},
        {"SubtractUserVirtualCurrency", true, subtractUserVirtualCurrency, nullptr, nullptr, true,
         true},
        {"UpdatePlayerStatistics", true, updatePlayerStatistics, nullptr, nullptr, true},
        {"UpdateUserData", true, updateUserData, nullptr, nullptr, true},
        {"UpdateUserTitleDisplayName", true, updateUserTitleDisplayName, nullptr, nullptr, true},
    };
    // The match is exact, case included: "getleaderboard" finds nothing.
    for (const auto& call : calls)
        if (name == call.name) return &call;
    return nullptr;
}

}  // namespace vantor::backend
