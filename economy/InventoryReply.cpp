/*
 * Checks the backend's reply field by field and builds the shop's form of it. One malformed field
 * that is read rejects the whole reply, so the caller gets a complete inventory or nullopt, not a
 * partial one.
 */
#include "economy/InventoryReply.h"

#include <limits>

namespace vantor {
namespace {

// Refuses fractions, even 5.0, and values outside int, and leaves `out` untouched then. The range
// is checked in the wide type because narrowing first would hide an overflow.
bool readInt(const nlohmann::json& value, int& out) {
    if (!value.is_number_integer()) return false;
    const auto wide = value.get<long long>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(wide);
    return true;
}

}  // namespace

std::optional<shop::InventoryReply> readInventoryReply(const nlohmann::json& data) {
    if (!data.is_object()) return std::nullopt;
    shop::InventoryReply reply;
    const auto currencies = data.find("VirtualCurrency");
    if (currencies == data.end() || !currencies->is_object()) return std::nullopt;
    const auto rubies = currencies->find(shop::kRubyCurrency);
    if (rubies == currencies->end() || !readInt(*rubies, reply.rubies)) return std::nullopt;

    const auto items = data.find("Inventory");
    // A missing list is a valid reply with a balance and no items.
    if (items == data.end()) return reply;
    if (!items->is_array()) return std::nullopt;
    for (const auto& item : *items) {
        if (!item.is_object()) return std::nullopt;
        const auto itemId = item.find("ItemId");
        if (itemId == item.end() || !itemId->is_string()) return std::nullopt;
        // Skipped before the remaining fields are checked, so another catalogue's item cannot
        // reject the reply through them.
        if (!shop::magicNumberOf(itemId->get<std::string>())) continue;
        shop::InventoryItem entry;
        entry.itemId = itemId->get<std::string>();
        const auto instance = item.find("ItemInstanceId");
        if (instance == item.end() || !instance->is_string()) return std::nullopt;
        entry.instanceId = instance->get<std::string>();
        // The backend leaves the field out of an item with no uses counted.
        const auto uses = item.find("RemainingUses");
        if (uses != item.end() && !readInt(*uses, entry.remainingUses)) return std::nullopt;
        reply.items.push_back(std::move(entry));
    }
    return reply;
}

}  // namespace vantor
