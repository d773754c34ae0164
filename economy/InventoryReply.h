#pragma once
// Reads the backend's inventory reply (GetUserInventory) into the shop's plain form.

#include <nlohmann/json.hpp>
#include <optional>

#include "economy/ShopRules.h"

namespace vantor {

// nullopt when the reply is not of the expected shape: no whole "RB" balance in
// "VirtualCurrency", an "Inventory" that is not a list, or a magic item whose instance id or
// remaining uses are of the wrong type. Items of other catalogues pass through unread.
std::optional<shop::InventoryReply> readInventoryReply(const nlohmann::json& data);

}  // namespace vantor
