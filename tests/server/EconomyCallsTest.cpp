// Currencies, the Magic catalogue, purchases and consumption.

#include "server/TitleConfig.h"
#include "tests/server/TestServer.h"

#include <gtest/gtest.h>

namespace vantor::testing {
namespace {

using nlohmann::json;

// Runs the economy calls against a TestServer that each test builds for itself, with the shipped
// title or one edited by a lambda. A test registers its players, sends JSON requests through
// server.call and checks the reply's data or error name. Where a call should change or spare a
// player's property, the balances and items are read back with GetUserInventory and compared as
// well. The steps inside a test depend on their order, because balances, remaining uses and the
// daily grant allowance carry over from one call to the next.
json purchase(const std::string& item, const std::string& currency, int price) {
    return {{"CatalogVersion", "Magic"},
            {"ItemId", item},
            {"VirtualCurrency", currency},
            {"Price", price}};
}

// A player's property as plain maps, so a test can compare it whole or look up one entry. Items
// are keyed by item id, so two instances of the same item would show up as one, the later in the
// reply.
struct Holdings {
    std::map<std::string, int> balances;
    std::map<std::string, std::pair<std::string, int>> items;  // item id -> instance id, uses
};

// Asks the server afresh at each call, so the result is a snapshot: after a further purchase or
// consumption it has to be fetched again.
Holdings holdings(TestServer& server, const Player& player) {
    const Reply reply = server.call("GetUserInventory", json::object(), player);
    Holdings result;
    // Kept in a named variable so that the JSON outlives both loops, which iterate over parts of
    // it.
    const json data = reply.data();
    for (const auto& [code, amount] : data["VirtualCurrency"].items())
        result.balances[code] = amount;
    // An item without RemainingUses is recorded with 0 uses instead of making the lookup throw.
    for (const auto& item : data["Inventory"])
        result.items[item["ItemId"]] = {item["ItemInstanceId"], item.value("RemainingUses", 0)};
    return result;
}

TEST(EconomyCalls, CatalogueListsTheEightMagicItemsWithRubyAndFreeSetPrices) {
    TestServer server;
    const Player ann = server.registerPlayer("ann");
    const Reply reply = server.call("GetCatalogItems", {{"CatalogVersion", "Magic"}}, ann);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const json catalog = reply.data()["Catalog"];
    // Stops the test on a wrong size, because the loop below indexes entries 0 to 7 without
    // further checks.
    ASSERT_EQ(catalog.size(), 8u);
    // Ruby prices by position: index 0 is magic1 at 5, index 1 is magic2 at 10, index 4 is magic5
    // at 5. The order of the catalogue is therefore part of what is tested.
    const int rubyPrices[] = {5, 10, 10, 10, 5, 10, 10, 10};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(catalog[i]["ItemId"], "magic" + std::to_string(i + 1));
        EXPECT_EQ(catalog[i]["CatalogVersion"], "Magic");
        // Compares the whole price object, so an additional currency fails as surely as a wrong
        // amount.
        EXPECT_EQ(catalog[i]["VirtualCurrencyPrices"], json({{"RB", rubyPrices[i]}, {"FM", 0}}));
        EXPECT_EQ(catalog[i]["Consumable"]["UsageCount"], 1);
    }
    // Leaving the version out answers the same list as asking for Magic, while an unknown version
    // is an error and not an empty list.
    EXPECT_EQ(server.call("GetCatalogItems", json::object(), ann).data()["Catalog"], catalog);
    EXPECT_EQ(server.call("GetCatalogItems", {{"CatalogVersion", "Weapons"}}, ann).error(),
              "InvalidParams");
}

TEST(EconomyCalls, NewPlayerStartsWithTheInitialDepositsAndAnEmptyInventory) {
    // The first entry of Currencies is RB, as the expected balances show. 42 differs from the
    // shipped deposit of 30, so the value must come from the edited title.
    TestServer server([](json& title) { title["Currencies"][0]["InitialDeposit"] = 42; });
    const Player bea = server.registerPlayer("bea");
    const Holdings start = holdings(server, bea);
    EXPECT_EQ(start.balances, (std::map<std::string, int>{{"FM", 0}, {"RB", 42}}));
    EXPECT_TRUE(start.items.empty());
}

// The 30 RB cover exactly three purchases at 10: two that stack, then one after the item is used
// up. Uses run 1, 2, 3 through the purchases, then 1 and 0 through the consumption.
TEST(EconomyCalls, PurchasesDebitAndStackUsesOnOneInstanceAndConsumeRemovesAtZero) {
    TestServer server([](json& title) { title["Currencies"][0]["InitialDeposit"] = 30; });
    const Player cal = server.registerPlayer("cal");
    const Reply bought = server.call("PurchaseItem", purchase("magic2", "RB", 10), cal);
    ASSERT_EQ(bought.status, 200) << bought.body;
    const json item = bought.data()["Items"][0];
    EXPECT_EQ(item["ItemId"], "magic2");
    EXPECT_EQ(item["UnitCurrency"], "RB");
    EXPECT_EQ(item["UnitPrice"], 10);
    EXPECT_EQ(item["RemainingUses"], 1);
    const std::string instance = item["ItemInstanceId"];

    const Reply again = server.call("PurchaseItem", purchase("magic2", "RB", 10), cal);
    // The second purchase answers the id of the first instance and raises its uses to 2, so a
    // client may keep the instance id it already has.
    EXPECT_EQ(again.data()["Items"][0]["ItemInstanceId"], instance);
    EXPECT_EQ(again.data()["Items"][0]["RemainingUses"], 2);
    // The free set buys with the other currency at price 0 and adds to the same instance.
    EXPECT_EQ(server.call("PurchaseItem", purchase("magic2", "FM", 0), cal)
                  .data()["Items"][0]["RemainingUses"],
              3);

    Holdings now = holdings(server, cal);
    // 30 less two purchases at 10; the one paid in FM at price 0 leaves RB as it was.
    EXPECT_EQ(now.balances["RB"], 10);
    EXPECT_EQ(now.items["magic2"], std::make_pair(instance, 3));

    Reply used =
        server.call("ConsumeItem", {{"ItemInstanceId", instance}, {"ConsumeCount", 2}}, cal);
    ASSERT_EQ(used.status, 200) << used.body;
    // The reply holds the uses left, 3 - 2 = 1, and not the number consumed.
    EXPECT_EQ(used.data(), json({{"ItemInstanceId", instance}, {"RemainingUses", 1}}));
    // Asking for 2 when 1 is left takes nothing: the call is refused whole, and the last use is
    // still there for the next call.
    EXPECT_EQ(server.call("ConsumeItem", {{"ItemInstanceId", instance}, {"ConsumeCount", 2}}, cal)
                  .error(),
              "NoRemainingUses");
    used = server.call("ConsumeItem", {{"ItemInstanceId", instance}, {"ConsumeCount", 1}}, cal);
    EXPECT_EQ(used.data()["RemainingUses"], 0);
    // The reply still reports 0 remaining uses, but the instance has left the inventory, so its id
    // is then answered with ItemNotFound rather than NoRemainingUses.
    EXPECT_FALSE(holdings(server, cal).items.count("magic2"));
    EXPECT_EQ(server.call("ConsumeItem", {{"ItemInstanceId", instance}, {"ConsumeCount", 1}}, cal)
                  .error(),
              "ItemNotFound");
    // Bought again after it was used up: a new instance.
    const Reply fresh = server.call("PurchaseItem", purchase("magic2", "RB", 10), cal);
    EXPECT_NE(fresh.data()["Items"][0]["ItemInstanceId"], instance);
}

TEST(EconomyCalls, PurchaseChecksItemCurrencyPriceAndFundsAndChangesNothingWhenRefused) {
    // 7 RB pay for magic1 at 5 but not for magic2 at 10. The refusals for magic1 thus cannot come
    // from a lack of funds, and only the magic2 row reaches InsufficientFunds.
    TestServer server([](json& title) { title["Currencies"][0]["InitialDeposit"] = 7; });
    const Player dee = server.registerPlayer("dee");
    // One refused request and its expected error. The price sent must equal the catalogue's price
    // in the chosen currency: 4 or -5 RB for magic1 is wrong, and so is 5 FM, where the price is
    // 0. A missing or fractional price is a malformed request instead.
    struct Case {
        json request;
        const char* error;
    } cases[] = {
        {purchase("magic9", "RB", 5), "ItemNotFound"},
        {purchase("magic1", "GC", 5), "InvalidVirtualCurrency"},
        {purchase("magic1", "RB", 4), "WrongPrice"},
        {purchase("magic1", "RB", -5), "WrongPrice"},
        {purchase("magic1", "FM", 5), "WrongPrice"},
        {purchase("magic2", "RB", 10), "InsufficientFunds"},
        {{{"CatalogVersion", "Other"},
          {"ItemId", "magic1"},
          {"VirtualCurrency", "RB"},
          {"Price", 5}},
         "ItemNotFound"},
        {{{"ItemId", "magic1"}, {"VirtualCurrency", "RB"}}, "InvalidParams"},
        {{{"ItemId", "magic1"}, {"VirtualCurrency", "RB"}, {"Price", 5.5}}, "InvalidParams"},
    };
    for (const auto& c : cases) {
        // Adds the request to any failure message, since the rows share a single expectation.
        SCOPED_TRACE(c.request.dump());
        EXPECT_EQ(server.call("PurchaseItem", c.request, dee).error(), c.error);
    }
    // Read once after all the rows: a debit or an item left behind by any one of them would show
    // here.
    Holdings after = holdings(server, dee);
    EXPECT_EQ(after.balances["RB"], 7);
    EXPECT_TRUE(after.items.empty());
}

TEST(EconomyCalls, AnotherPlayersItemCannotBeConsumed) {
    TestServer server;
    const Player eli = server.registerPlayer("eli");
    const Player fox = server.registerPlayer("fox");
    const std::string instance = server.call("PurchaseItem", purchase("magic1", "FM", 0), eli)
                                     .data()["Items"][0]["ItemInstanceId"];
    // Fox gets the same error as for an instance that does not exist, so the answer does not
    // reveal that the id belongs to someone else.
    EXPECT_EQ(server.call("ConsumeItem", {{"ItemInstanceId", instance}, {"ConsumeCount", 1}}, fox)
                  .error(),
              "ItemNotFound");
    // The second of the pair is the number of uses: eli's single one is untouched by fox's
    // attempt.
    EXPECT_EQ(holdings(server, eli).items["magic1"].second, 1);
    // Eli owns the item, so these fail on the request alone: a count of zero, a negative count, no
    // count and no instance id. A negative count must not add uses.
    for (const json& bad : {json{{"ItemInstanceId", instance}, {"ConsumeCount", 0}},
                            json{{"ItemInstanceId", instance}, {"ConsumeCount", -1}},
                            json{{"ItemInstanceId", instance}}, json{{"ConsumeCount", 1}}})
        EXPECT_EQ(server.call("ConsumeItem", bad, eli).error(), "InvalidParams") << bad;
    EXPECT_EQ(holdings(server, eli).items["magic1"].second, 1);
}

TEST(EconomyCalls, AddAndSubtractTakePositiveAmountsCapAtInt32AndMayGoNegative) {
    // A title that switches the bounds of client grants off.
    TestServer server([](json& title) {
        title["Currencies"][0]["InitialDeposit"] = 10;
        // Zero means no bound here, which lets the test add 2147483647 in one call. Under the
        // shipped bounds that amount is refused.
        title["ClientGrantLimits"] = {{"MaxAmount", 0}, {"MaxPerDay", 0}};
    });
    const Player gus = server.registerPlayer("gus");
    Reply reply =
        server.call("AddUserVirtualCurrency", {{"VirtualCurrency", "RB"}, {"Amount", 20}}, gus);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.data(), json({{"PlayFabId", gus.playerId},
                                  {"VirtualCurrency", "RB"},
                                  {"BalanceChange", 20},
                                  {"Balance", 30}}));

    reply = server.call("SubtractUserVirtualCurrency", {{"VirtualCurrency", "RB"}, {"Amount", 17}},
                        gus);
    EXPECT_EQ(reply.data()["Balance"], 13);
    // The change is signed: subtracting 17 reports -17, and the balance goes from 30 to 13.
    EXPECT_EQ(reply.data()["BalanceChange"], -17);
    reply = server.call("SubtractUserVirtualCurrency", {{"VirtualCurrency", "RB"}, {"Amount", 20}},
                        gus);
    // 13 - 20 = -7. Subtraction does not stop at zero, unlike a purchase, which is refused when
    // the funds are short.
    EXPECT_EQ(reply.data()["Balance"], -7);

    reply = server.call("AddUserVirtualCurrency",
                        {{"VirtualCurrency", "RB"}, {"Amount", 2147483647}}, gus);
    // Adding the largest amount to -7 gives 2147483640, 7 below the cap, which sets up the next
    // step.
    EXPECT_EQ(reply.data()["Balance"], 2147483640);
    reply =
        server.call("AddUserVirtualCurrency", {{"VirtualCurrency", "RB"}, {"Amount", 100}}, gus);
    EXPECT_EQ(reply.data()["Balance"], 2147483647);
    // Reports what was really added: of the 100 asked for, 7 fitted under the cap.
    EXPECT_EQ(reply.data()["BalanceChange"], 7);

    // Zero, a negative number, one above the Int32 maximum, a string and a fraction are refused,
    // not clamped or converted.
    for (const json& amount : {json(0), json(-5), json(2147483648LL), json("5"), json(1.5)})
        EXPECT_EQ(server
                      .call("AddUserVirtualCurrency",
                            {{"VirtualCurrency", "RB"}, {"Amount", amount}}, gus)
                      .error(),
                  "InvalidParams")
            << amount;
    // A negative subtraction would be an addition by another name, so the sign is checked here
    // too.
    EXPECT_EQ(
        server.call("SubtractUserVirtualCurrency", {{"VirtualCurrency", "RB"}, {"Amount", -5}}, gus)
            .error(),
        "InvalidParams");
    EXPECT_EQ(server.call("AddUserVirtualCurrency", {{"VirtualCurrency", "XX"}, {"Amount", 5}}, gus)
                  .error(),
              "InvalidVirtualCurrency");
    EXPECT_EQ(holdings(server, gus).balances["RB"], 2147483647);
}

TEST(EconomyCalls, ClientGrantsAreBoundedPerCallAndPerPlayerAndDay) {
    TestServer server;  // the shipped bounds: 100 a call, 1,000 a day
    const Player ivy = server.registerPlayer("ivy");
    const Player jon = server.registerPlayer("jon");
    // The amount is taken as JSON, so the loop below can pass its values through unchanged.
    auto grant = [&](const Player& player, json amount) {
        return server.call("AddUserVirtualCurrency",
                           {{"VirtualCurrency", "RB"}, {"Amount", amount}}, player);
    };
    // These refusals use up none of the day's allowance: ten grants of 100 still pass right after
    // them.
    for (const json& amount : {json(101), json(2147483647)}) {
        const Reply over = grant(ivy, amount);
        EXPECT_EQ(over.status, 400) << over.body;
        EXPECT_EQ(over.error(), "InvalidParams");
        EXPECT_FALSE(over.body["errorDetails"]["Amount"].empty()) << over.body;
    }
    // The game's largest reward, a day's worth of times.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(grant(ivy, 100).status, 200) << i;
    // The ten grants have spent the 1,000 of the day, so even 20 is too much. The status is now
    // 429, for a request that is valid but comes too early.
    const Reply spent = grant(ivy, 20);
    EXPECT_EQ(spent.status, 429) << spent.body;
    EXPECT_EQ(spent.error(), "APIClientRequestRateLimitExceeded");
    EXPECT_EQ(spent.retryAfter, "1728");  // 20 of 1,000 a day
    // The shipped deposit of 30 plus ten grants of 100.
    EXPECT_EQ(holdings(server, ivy).balances["RB"], 1030);
    // Other players and subtractions are not touched.
    EXPECT_EQ(grant(jon, 100).status, 200);
    EXPECT_EQ(
        server.call("SubtractUserVirtualCurrency", {{"VirtualCurrency", "RB"}, {"Amount", 5}}, ivy)
            .status,
        200);
    // The clock counts milliseconds. The allowance comes back gradually, 1,000 over 86,400
    // seconds, so 1,728 seconds return exactly the 20 asked for next.
    server.advanceClock(1728 * 1000);
    EXPECT_EQ(grant(ivy, 20).status, 200);
    // 1030 - 5 + 20: the subtraction lowers the balance but gives back no allowance.
    EXPECT_EQ(holdings(server, ivy).balances["RB"], 1045);

    // A per-call bound over the day's could never be granted: the title is refused.
    EXPECT_THROW(backend::TitleConfig::parse(
                     testTitle([](json& title) {
                         title["ClientGrantLimits"] = {{"MaxAmount", 500}, {"MaxPerDay", 100}};
                     }).dump()),
                 std::runtime_error);
}

TEST(EconomyCalls, CurrencyChangesNeedTheTitlePermission) {
    TestServer server([](json& title) {
        // Each call has a permission of its own, so both are switched off and both are tried.
        title["ClientPermissions"]["AddUserVirtualCurrency"] = false;
        title["ClientPermissions"]["SubtractUserVirtualCurrency"] = false;
    });
    const Player hal = server.registerPlayer("hal");
    for (const char* call : {"AddUserVirtualCurrency", "SubtractUserVirtualCurrency"})
        EXPECT_EQ(server.call(call, {{"VirtualCurrency", "RB"}, {"Amount", 5}}, hal).error(),
                  "NotAuthorized");
    // Still the deposit of the shipped title, so neither refused call moved the balance.
    EXPECT_EQ(holdings(server, hal).balances["RB"], 30);
}

}  // namespace
}  // namespace vantor::testing
