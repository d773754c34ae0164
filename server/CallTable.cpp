#include "server/Calls.h"

namespace vantor::backend {

std::string serialise(const nlohmann::json& data) {
    return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const CallEntry* findCall(std::string_view name) {
    static const CallEntry calls[] = {
        {"AddUserVirtualCurrency", true, addUserVirtualCurrency},
        {"ConsumeItem", true, consumeItem},
        {"GetCatalogItems", true, getCatalogItems},
        {"GetLeaderboard", true, nullptr, getLeaderboard, getLeaderboardFromMemory},
        {"GetPlayerProfile", true, getPlayerProfile},
        {"GetPlayerStatistics", true, getPlayerStatistics},
        {"GetUserData", true, nullptr, getUserData, getUserDataFromMemory},
        {"GetUserInventory", true, getUserInventory},
        {"LoginWithEmailAddress", false, loginWithEmailAddress},
        {"PurchaseItem", true, purchaseItem},
        {"RegisterPlayFabUser", false, registerPlayFabUser},
        {"SubtractUserVirtualCurrency", true, subtractUserVirtualCurrency},
        {"UpdatePlayerStatistics", true, updatePlayerStatistics},
        {"UpdateUserData", true, updateUserData},
        {"UpdateUserTitleDisplayName", true, updateUserTitleDisplayName},
    };
    for (const auto& call : calls)
        if (name == call.name) return &call;
    return nullptr;
}

}  // namespace vantor::backend
