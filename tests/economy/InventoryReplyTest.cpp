/*
 * Checks how the data part of an inventory reply becomes a ruby balance and a list of magic items.
 * A well-formed reply is read field by field; one with a wrong shape yields no result at all, so a
 * caller never sees half of it.
 */
#include "economy/InventoryReply.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

using nlohmann::json;

TEST(InventoryReply, ReadsTheRubiesAndTheMagicItemsOfTheReply) {
    // The crown's numeric instance id does no harm, because items that are not magic are passed
    // over. The same kind of id on magic1 makes the next test's reply unreadable.
    const json data = json::parse(R"({
        "Inventory": [
            {"ItemId": "magic2", "ItemInstanceId": "A1", "RemainingUses": 4, "CatalogVersion": "Magic"},
            {"ItemId": "crown", "ItemInstanceId": 7},
            {"ItemId": "magic5", "ItemInstanceId": "B2"}
        ],
        "VirtualCurrency": {"RB": 25, "FM": 0}
    })");
    const auto reply = readInventoryReply(data);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->rubies, 25);
    ASSERT_EQ(reply->items.size(), 2u);
    EXPECT_EQ(reply->items[0].itemId, "magic2");
    EXPECT_EQ(reply->items[0].instanceId, "A1");
    EXPECT_EQ(reply->items[0].remainingUses, 4);
    // No "RemainingUses": none counted.
    EXPECT_EQ(reply->items[1].remainingUses, 0);
}

TEST(InventoryReply, RefusesRepliesOfAnotherShape) {
    // Each body has a single flaw, such as a missing currency block or a number written as a
    // string. The balance 3000000000 is a valid JSON number but lies above 2147483647, the largest
    // 32-bit signed value.
    const char* bodies[] = {
        R"([])",
        R"({"Inventory": []})",
        R"({"Inventory": [], "VirtualCurrency": {"RB": "30"}})",
        R"({"Inventory": [], "VirtualCurrency": {"RB": 3000000000}})",
        R"({"Inventory": {}, "VirtualCurrency": {"RB": 3}})",
        R"({"Inventory": [{"ItemId": "magic1", "ItemInstanceId": 5}], "VirtualCurrency": {"RB": 3}})",
        R"({"Inventory": [{"ItemId": "magic1", "ItemInstanceId": "x", "RemainingUses": "2"}],
            "VirtualCurrency": {"RB": 3}})",
        R"({"Inventory": [7], "VirtualCurrency": {"RB": 3}})",
    };
    for (const char* body : bodies)
        EXPECT_FALSE(readInventoryReply(json::parse(body))) << body;
}

}  // namespace
}  // namespace vantor
