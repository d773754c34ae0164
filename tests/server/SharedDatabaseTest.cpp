// Two vantor-backend processes on one PostgreSQL database, as behind a load balancer: no
// double spending across them, one winner of a name race, every committed write visible to
// the other process at its next request, and a process killed under load loses nothing it
// acknowledged while the other keeps serving.

#include "tests/server/PostgresCluster.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TestServer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <array>
#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace vantor::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Gives each test two server processes on one database. SetUp starts nothing: a test calls start()
// first, with its own edit of the title if it needs one. The same index in processes_ and ports_
// means the same process, and the tests spread their requests with i % 2.
class SharedDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no test reaches start() without a
        // usable PostgreSQL.
        if (const auto reason = PostgresCluster::unavailable()) GTEST_SKIP() << *reason;
    }

    // Starts both processes on one new database with the test title, edited by `edit`.
    void start(const std::function<void(json&)>& edit = {}) {
        const std::string title = dir_.file("title.json");
        std::ofstream(title) << testTitle([&](json& t) {
                                    t["RateLimit"] = {{"RequestsPerSecond", 0}};
                                    // The edit runs last, so a test can override the rate limit
                                    // set just above as well as the rest of the title.
                                    if (edit) edit(t);
                                }).dump();
        const std::string database = PostgresCluster::shared().createDatabase();
        // Both processes are launched before either is waited for, so their startups on the new
        // database can overlap.
        for (auto& process : processes_) {
            process = std::make_unique<ServerProcess>(std::vector<std::string>{
                "--port", "0", "--db", database, "--title", title, "--io-threads", "2"});
        }
        for (std::size_t i = 0; i < processes_.size(); ++i) {
            ports_[i] = processes_[i]->waitUntilListening();
            ASSERT_GT(ports_[i], 0) << "process " << i << " did not start";
        }
    }

    std::string registerPlayer(int port, const std::string& name, std::string* playerId = nullptr) {
        const json reply = post(port, "RegisterPlayFabUser",
                                {{"TitleId", "VANTOR"},
                                 {"Email", name + "@example.com"},
                                 {"Username", name},
                                 {"Password", "secret-" + name}});
        // Throwing stops the test at once; otherwise a failed registration would return no ticket
        // and show up later as some unrelated error.
        if (reply["code"] != 200) throw std::runtime_error("registration failed: " + reply.dump());
        if (playerId) *playerId = reply["data"]["PlayFabId"];
        return reply["data"]["SessionTicket"];
    }

    // Runs `work(i)` on `count` threads released at once.
    static void atOnce(int count, const std::function<void(int)>& work) {
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i)
            threads.emplace_back([&, i] {
                ++ready;
                // Each thread spins until the last one has reported, so slow thread creation does
                // not put the calls one after another.
                while (ready < count)
                    std::this_thread::yield();
                work(i);
            });
        for (auto& thread : threads)
            thread.join();
    }

    // Members are destroyed in reverse order, so the processes are killed before the directory
    // holding their title file goes away.
    TempDir dir_;
    std::array<std::unique_ptr<ServerProcess>, 2> processes_;
    std::array<int, 2> ports_{};
};

TEST_F(SharedDatabase, FiftyPurchasesSplitAcrossBothProcessesAgainstABalanceForTenLetTenThrough) {
    // magic1 costs 5 rubies: a balance of 50 pays for ten.
    start([](json& title) { title["Currencies"][0]["InitialDeposit"] = 50; });
    const std::string ticket = registerPlayer(ports_[0], "ann");
    const json request = {
        {"CatalogVersion", "Magic"}, {"ItemId", "magic1"}, {"VirtualCurrency", "RB"}, {"Price", 5}};
    // The vector has its full size beforehand and each thread assigns its own element, so no lock
    // is needed.
    std::vector<json> replies(50);
    atOnce(50, [&](int i) { replies[i] = post(ports_[i % 2], "PurchaseItem", request, ticket); });

    int succeeded = 0;
    int refused = 0;
    for (const auto& reply : replies) {
        // A reply that is neither a success nor InsufficientFunds is counted in neither total, so
        // the sums 10 and 40 also rule out other errors and missing replies.
        if (reply["code"] == 200)
            ++succeeded;
        else if (reply.value("error", "") == "InsufficientFunds")
            ++refused;
    }
    EXPECT_EQ(succeeded, 10);
    EXPECT_EQ(refused, 40);
    for (int port : ports_) {
        const json inventory = post(port, "GetUserInventory", json::object(), ticket);
        EXPECT_EQ(inventory["data"]["VirtualCurrency"]["RB"], 0);
        // The ten purchases stack into one inventory entry with ten uses; a lost update between
        // the processes would leave fewer uses than were paid for.
        ASSERT_EQ(inventory["data"]["Inventory"].size(), 1u);
        EXPECT_EQ(inventory["data"]["Inventory"][0]["RemainingUses"], 10);
    }
}

// One credit sent with its request id to both processes at once, many times over (a client that
// retried through a load balancer): applied once, every reply the same.
TEST_F(SharedDatabase, ARequestIdSentToBothProcessesAtOnceIsAppliedOnce) {
    start();
    const std::string ticket = registerPlayer(ports_[0], "joy");
    const json add = {{"VirtualCurrency", "RB"}, {"Amount", 20}};
    std::vector<json> replies(20);
    atOnce(20, [&](int i) {
        replies[i] = post(ports_[i % 2], "AddUserVirtualCurrency", add, ticket, "claim-1");
    });
    for (const auto& reply : replies) {
        EXPECT_EQ(reply["code"], 200) << reply;
        EXPECT_EQ(reply, replies[0]);
    }
    EXPECT_EQ(replies[0]["data"]["Balance"], 50);
    for (int port : ports_)
        EXPECT_EQ(
            post(port, "GetUserInventory", json::object(), ticket)["data"]["VirtualCurrency"]["RB"],
            50);
    // Another body under the id, at the other process: refused.
    const json other = post(ports_[1], "AddUserVirtualCurrency",
                            {{"VirtualCurrency", "RB"}, {"Amount", 30}}, ticket, "claim-1");
    EXPECT_EQ(other.value("error", ""), "RequestIdReused");
}

TEST_F(SharedDatabase, ADisplayNameRaceAcrossBothProcessesHasOneWinner) {
    start();
    constexpr int kPlayers = 12;
    std::vector<std::string> tickets;
    for (int i = 0; i < kPlayers; ++i)
        tickets.push_back(registerPlayer(ports_[i % 2], "racer" + std::to_string(i)));
    // The same name under case folding, from both processes at once.
    const std::array<std::string, 3> spellings = {"Champion", "CHAMPION", "champion"};
    std::vector<json> replies(kPlayers);
    // With i % 2 for the process and i % 3 for the spelling, twelve players cover each of the six
    // combinations twice.
    atOnce(kPlayers, [&](int i) {
        replies[i] = post(ports_[i % 2], "UpdateUserTitleDisplayName",
                          {{"DisplayName", spellings[i % 3]}}, tickets[i]);
    });
    int winners = 0;
    int winner = -1;
    for (int i = 0; i < kPlayers; ++i) {
        if (replies[i]["code"] == 200) {
            ++winners;
            winner = i;
        } else {
            EXPECT_EQ(replies[i].value("error", ""), "NameNotAvailable") << replies[i];
        }
    }
    // The assertion must stop the test here, because without a winner the index is still -1 and is
    // used for the lookups below.
    ASSERT_EQ(winners, 1);
    // The other process knows the winner's name at once.
    const json profile =
        post(ports_[(winner + 1) % 2], "GetPlayerProfile", json::object(), tickets[winner]);
    EXPECT_EQ(profile["data"]["PlayerProfile"]["DisplayName"], spellings[winner % 3]);
}

TEST_F(SharedDatabase, TheOtherProcessSeesEveryCommittedWriteAtItsNextRequest) {
    start([](json& title) {
        title["LoginRateLimit"]["PerAccountAndAddress"] = {{"PerMinute", 1}, {"Burst", 3}};
        clientWrittenStatistics(title);  // a statistic write is one of the writes seen
    });
    const int a = ports_[0];
    const int b = ports_[1];
    std::string playerId;
    // A session opened by one process is valid in the other.
    const std::string ticket = registerPlayer(a, "cal", &playerId);

    // Player data and its version: B's cached reply must not survive A's write.
    ASSERT_EQ(post(b, "GetUserData", json::object(), ticket)["data"]["DataVersion"], 0);
    ASSERT_EQ(post(a, "UpdateUserData", {{"Data", {{"level", "7"}}}}, ticket)["code"], 200);
    const json data = post(b, "GetUserData", json::object(), ticket);
    EXPECT_EQ(data["data"]["DataVersion"], 1);
    EXPECT_EQ(data["data"]["Data"]["level"]["Value"], "7");

    // Balances.
    ASSERT_EQ(post(a, "AddUserVirtualCurrency", {{"VirtualCurrency", "RB"}, {"Amount", 12}},
                   ticket)["code"],
              200);
    EXPECT_EQ(post(b, "GetUserInventory", json::object(), ticket)["data"]["VirtualCurrency"]["RB"],
              42);

    // Names.
    ASSERT_EQ(post(a, "UpdateUserTitleDisplayName", {{"DisplayName", "Calla"}}, ticket)["code"],
              200);
    EXPECT_EQ(
        post(b, "GetPlayerProfile", json::object(), ticket)["data"]["PlayerProfile"]["DisplayName"],
        "Calla");

    // Leaderboards, within a second: B has its page cached when A writes.
    const json board = {{"StatisticName", "Vantor"}, {"MaxResultsCount", 10}};
    EXPECT_TRUE(post(b, "GetLeaderboard", board, ticket)["data"]["Leaderboard"].empty());
    ASSERT_EQ(
        post(a, "UpdatePlayerStatistics",
             {{"Statistics", {{{"StatisticName", "Vantor"}, {"Value", 900}}}}}, ticket)["code"],
        200);
    std::this_thread::sleep_for(1100ms);
    const json rows = post(b, "GetLeaderboard", board, ticket)["data"]["Leaderboard"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["StatValue"], 900);
    EXPECT_EQ(rows[0]["DisplayName"], "Calla");

    // Login limits count across processes: three attempts at once, wherever they land.
    const json wrong = {
        {"TitleId", "VANTOR"}, {"Email", "cal@example.com"}, {"Password", "not-the-password"}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(post(ports_[i % 2], "LoginWithEmailAddress", wrong).value("error", ""),
                  "InvalidUsernameOrPassword");
    EXPECT_EQ(post(b, "LoginWithEmailAddress", wrong).value("error", ""),
              "APIClientRequestRateLimitExceeded");
    EXPECT_EQ(post(a, "LoginWithEmailAddress", wrong).value("error", ""),
              "APIClientRequestRateLimitExceeded");
}

TEST_F(SharedDatabase, KillingOneProcessUnderLoadLosesNoAcknowledgedWrite) {
    start();
    constexpr int kWriters = 6;
    constexpr int kWritesEach = 40;
    std::vector<std::string> tickets;
    for (int i = 0; i < kWriters; ++i)
        tickets.push_back(registerPlayer(ports_[i % 2], "writer" + std::to_string(i)));

    std::atomic<bool> killed{false};
    std::atomic<int> writesAfterKill{0};
    std::atomic<int> survivorFailures{0};
    std::vector<std::vector<int>> acknowledged(kWriters);
    std::thread killer([&] {
        // Each writer sleeps 10 ms after each of its 40 writes and so runs for at least 400 ms,
        // which puts the kill at 300 ms in the middle of the load.
        std::this_thread::sleep_for(300ms);
        processes_[0]->signal(SIGKILL);
        // The flag is set after the process has been reaped, so a writer that sees it knows the
        // process is gone.
        processes_[0]->wait();
        killed = true;
    });
    atOnce(kWriters, [&](int writer) {
        for (int n = 0; n < kWritesEach; ++n) {
            // Every other write goes to the process that will be killed, until it is gone.
            const bool toVictim = n % 2 == 0 && !killed;
            // The flag is read before the request is sent, so a write that was already under way
            // at the kill is not counted as served afterwards.
            const bool afterKill = killed;
            const json reply =
                post(ports_[toVictim ? 0 : 1], "UpdateUserData",
                     {{"Data", {{withNumber("k", n), std::to_string(n * 3)}}}}, tickets[writer]);
            // A request cut off by the kill comes back as null, and looking up a key in a constant
            // null value would throw.
            if (reply.is_object() && reply["code"] == 200) {
                acknowledged[writer].push_back(n);
                if (afterKill) ++writesAfterKill;
            } else if (!toVictim) {
                ++survivorFailures;
            }
            std::this_thread::sleep_for(10ms);
        }
    });
    killer.join();
    EXPECT_EQ(survivorFailures, 0);
    EXPECT_GT(writesAfterKill, 0);  // the survivor kept serving
    for (int writer = 0; writer < kWriters; ++writer) {
        const json data = post(ports_[1], "GetUserData", json::object(), tickets[writer]);
        ASSERT_EQ(data["code"], 200) << data;
        // Each write uses a new key, so version and key count must agree. Neither is compared with
        // the acknowledged count, since a write may commit just before the kill cuts off its
        // reply: 37 acknowledged and 38 stored is correct.
        EXPECT_EQ(data["data"]["DataVersion"].get<int>(),
                  static_cast<int>(data["data"]["Data"].size()));
        for (int n : acknowledged[writer])
            EXPECT_EQ(data["data"]["Data"][withNumber("k", n)]["Value"], std::to_string(n * 3))
                << "writer " << writer << " write " << n;
    }
}

}  // namespace
}  // namespace vantor::testing
