// Success replies are checked against the shape the wire contract gives each call before the
// game acts on them: a member of another type, or one the game needs missing, is a failure.

#include "online/ReplyShapes.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

using nlohmann::json;

// Each row of the table gives a call's name, a reply as JSON text and the exact message
// `replyShapeProblem` must return for it, or null when the reply fits. One loop parses the replies
// and compares the results, and a last check passes a call name with its "/Client/" path in front.
// Messages are compared whole, so rewording one in the checker means changing its rows here.
// Adding a shaped call takes no more than new rows, best one that fits and one that doesn't.
TEST(ReplyShapes, RepliesOfTheContractsShapeFitAndOthersNameTheirWrongMember) {
    // The numbers sit at the edges of their types: 2147483648 is one past the largest int32, 1.5
    // is a number but no integer, and -1 and -5 can't be a uint32. A null member counts as
    // missing, not as one of the wrong type.
    struct Case {
        const char* call;
        const char* data;
        // The message starts with the path to the bad member: a list index in brackets, an object
        // key in quoted brackets, then dots, as in Inventory[0].RemainingUses.
        const char* problem;  // nullptr: fits
    } cases[] = {
        {"SubtractUserVirtualCurrency",
         R"({"PlayFabId":"A","VirtualCurrency":"RB","BalanceChange":-7,"Balance":23})", nullptr},
        // The energy purchase that was taken as paid.
        {"SubtractUserVirtualCurrency", R"({"BalanceChange":"-7","Balance":23})",
         "BalanceChange is not an int32"},
        {"SubtractUserVirtualCurrency", R"({"BalanceChange":-7,"Balance":2147483648})",
         "Balance is not an int32"},
        {"AddUserVirtualCurrency", R"({"BalanceChange":20})", "Balance is missing"},
        {"AddUserVirtualCurrency", R"({"BalanceChange":20,"Balance":null})", "Balance is missing"},
        {"ConsumeItem", R"({"ItemInstanceId":"I1","RemainingUses":2})", nullptr},
        {"ConsumeItem", R"({"ItemInstanceId":7,"RemainingUses":2})",
         "ItemInstanceId is not a string"},
        {"GetUserInventory", R"({"VirtualCurrency":{"RB":30},"Inventory":[]})", nullptr},
        {"GetUserInventory", R"({"VirtualCurrency":{"RB":"lots"},"Inventory":[]})",
         "VirtualCurrency[\"RB\"] is not an int32"},
        {"GetUserInventory",
         R"({"VirtualCurrency":{"RB":1},"Inventory":[{"ItemId":"magic1","ItemInstanceId":"I",
             "RemainingUses":"9"}]})",
         "Inventory[0].RemainingUses is not an int32"},
        {"GetUserInventory", R"({"VirtualCurrency":{},"Inventory":{}})", "Inventory is not a list"},
        {"GetUserData", R"({"Data":{"k":{"Value":"1","LastUpdated":"x"}},"DataVersion":3})",
         nullptr},
        {"GetUserData", R"({"Data":{"k":{"Value":1}}})", "Data[\"k\"].Value is not a string"},
        {"GetUserData", R"({"DataVersion":-1})", "DataVersion is not a uint32"},
        {"GetLeaderboard", R"({"Leaderboard":[{"StatValue":5,"Position":0}],"Version":0})",
         nullptr},
        {"GetLeaderboard", R"({"Leaderboard":[{"Position":0}]})",
         "Leaderboard[0].StatValue is missing"},
        {"GetPlayerStatistics", R"({"Statistics":[{"StatisticName":"Vantor","Value":1.5}]})",
         "Statistics[0].Value is not an int32"},
        {"LoginWithEmailAddress", R"({"SessionTicket":"T","PlayFabId":"P","NewlyCreated":false})",
         nullptr},
        {"LoginWithEmailAddress", R"({"SessionTicket":"T"})", "PlayFabId is missing"},
        {"RegisterPlayFabUser", R"({"SessionTicket":["T"],"PlayFabId":"P"})",
         "SessionTicket is not a string"},
        {"PurchaseItem", R"({"Items":[{"ItemId":"magic1","ItemInstanceId":"I","UnitPrice":-5}]})",
         "Items[0].UnitPrice is not a uint32"},
        {"GetCatalogItems", R"({"Catalog":[{"ItemId":"m","VirtualCurrencyPrices":{"RB":5}}]})",
         nullptr},
        {"GetCatalogItems", R"({"Catalog":[{"ItemId":"m","Consumable":{"UsageCount":"1"}}]})",
         "Catalog[0].Consumable.UsageCount is not a uint32"},
        {"UpdateUserTitleDisplayName", R"({"DisplayName":"Ann"})", nullptr},
        {"UpdateUserTitleDisplayName", R"({})", "DisplayName is missing"},
        {"UpdatePlayerStatistics", R"({})", nullptr},
        // A call the contract does not shape is passed as it is.
        {"SomethingElse", R"({"x":[1]})", nullptr},
    };
    for (const Case& c : cases) {
        // All rows share the same two EXPECT lines, so without this trace a failure wouldn't say
        // which row it came from.
        SCOPED_TRACE(std::string(c.call) + " " + c.data);
        // Malformed row text makes `json::parse` throw, which fails the test. The null case needs
        // its own branch below, because a std::string must not be built from a null pointer.
        const auto problem = replyShapeProblem(c.call, json::parse(c.data));
        if (c.problem)
            EXPECT_EQ(problem, std::optional<std::string>(c.problem));
        else
            EXPECT_EQ(problem, std::nullopt);
    }
    // The client names its calls by path.
    EXPECT_EQ(replyShapeProblem("/Client/AddUserVirtualCurrency", json::object()),
              std::optional<std::string>("Balance is missing"));
}

}  // namespace
}  // namespace vantor
