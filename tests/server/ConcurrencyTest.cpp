// Simultaneous requests of one player must not spend the same rubies twice.

#include "tests/server/TestServer.h"

#include <gtest/gtest.h>

#include <thread>

namespace vantor::testing {
namespace {

using nlohmann::json;

TEST(Concurrency, FiftySimultaneousPurchasesAgainstABalanceForTenLetExactlyTenThrough) {
    // magic1 costs 5 rubies: a balance of 50 pays for ten.
    TestServer server([](json& title) {
        // The first currency is the one the purchases spend: its balance under "RB" is checked at
        // the end.
        title["Currencies"][0]["InitialDeposit"] = 50;
        // A rate of 0 lifts the request limit, as a 429 would count neither as a purchase nor as a
        // lack of funds.
        title["RateLimit"] = {{"RequestsPerSecond", 0}};
    });
    const Player ann = server.registerPlayer("ann");
    const json request = {
        {"CatalogVersion", "Magic"}, {"ItemId", "magic1"}, {"VirtualCurrency", "RB"}, {"Price", 5}};

    // Sized beforehand, so each thread writes its own element and needs no lock.
    std::vector<Reply> replies(50);
    std::vector<std::thread> threads;
    std::atomic<int> ready{0};
    for (size_t i = 0; i < replies.size(); ++i)
        threads.emplace_back([&, i] {
            ++ready;
            // Each thread waits here until all 50 have started, so that the calls overlap.
            while (ready < static_cast<int>(replies.size()))
                std::this_thread::yield();
            replies[i] = server.call("PurchaseItem", request, ann);
        });
    for (auto& thread : threads)
        thread.join();

    int succeeded = 0;
    int refused = 0;
    for (const auto& reply : replies) {
        if (reply.status == 200)
            ++succeeded;
        else if (reply.error() == "InsufficientFunds")
            ++refused;
    }
    // 50 rubies / 5 = 10 purchases, and the other 40 must be refused for lack of funds.
    EXPECT_EQ(succeeded, 10);
    EXPECT_EQ(refused, 40);
    const Reply inventory = server.call("GetUserInventory", json::object(), ann);
    EXPECT_EQ(inventory.data()["VirtualCurrency"]["RB"], 0);
    // Repeated purchases stack: one entry with ten uses, not ten entries.
    ASSERT_EQ(inventory.data()["Inventory"].size(), 1u);
    EXPECT_EQ(inventory.data()["Inventory"][0]["RemainingUses"], 10);
}

}  // namespace
}  // namespace vantor::testing
