// Changes sent with an X-Request-Id: applied once however often they are sent, the repeats
// answered with the first answer for a day; another request under a kept id refused with 409;
// and an answer lost to a server killed after the change committed is found again by the next
// process on the database.

#include "tests/server/RawConnection.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TestServer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <chrono>
#include <fstream>
#include <thread>

namespace vantor::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

int rubies(TestServer& server, const Player& player) {
    return server.call("GetUserInventory", json::object(), player).data()["VirtualCurrency"]["RB"];
}

int uses(TestServer& server, const Player& player) {
    const json items = server.call("GetUserInventory", json::object(), player).data()["Inventory"];
    return items.empty() ? 0 : items[0].value("RemainingUses", 0);
}

const json kBuyMagic1 = {
    {"CatalogVersion", "Magic"}, {"ItemId", "magic1"}, {"VirtualCurrency", "RB"}, {"Price", 5}};

TEST(RequestId, EachChangeIsAppliedOnceAndItsRepeatsGetTheFirstAnswer) {
    struct Case {
        const char* call;
        json request;
        int rubiesAfter;  // from 30
        int usesAfter;    // from 2 uses of magic1 held
    };
    const Case cases[] = {
        {"AddUserVirtualCurrency", {{"VirtualCurrency", "RB"}, {"Amount", 20}}, 40, 2},
        {"SubtractUserVirtualCurrency", {{"VirtualCurrency", "RB"}, {"Amount", 5}}, 15, 2},
        {"PurchaseItem", kBuyMagic1, 15, 3},
        {"ConsumeItem", {{"ConsumeCount", 1}}, 20, 1},
    };
    TestServer server;
    int n = 0;
    for (const Case& c : cases) {
        const Player player = server.registerPlayer(withNumber("once", ++n));
        // Two uses of magic1 to start from, bought without an id: 30 - 10 = 20 rubies.
        std::string instance;
        for (int i = 0; i < 2; ++i)
            instance = server.call("PurchaseItem", kBuyMagic1, player)
                           .data()["Items"][0]["ItemInstanceId"];
        json request = c.request;
        if (std::string(c.call) == "ConsumeItem") request["ItemInstanceId"] = instance;

        const Reply first = server.callWithId(c.call, request, player, "press-1");
        ASSERT_EQ(first.status, 200) << c.call << ": " << first.body;
        for (int repeat = 0; repeat < 3; ++repeat) {
            const Reply again = server.callWithId(c.call, request, player, "press-1");
            EXPECT_EQ(again.status, 200) << c.call;
            EXPECT_EQ(again.body, first.body) << c.call;
        }
        EXPECT_EQ(rubies(server, player), c.rubiesAfter) << c.call;
        EXPECT_EQ(uses(server, player), c.usesAfter) << c.call;
        // Another id is another change.
        ASSERT_EQ(server.callWithId(c.call, request, player, "press-2").status, 200) << c.call;
        EXPECT_NE(rubies(server, player) * 100 + uses(server, player),
                  c.rubiesAfter * 100 + c.usesAfter)
            << c.call;
    }
}

TEST(RequestId, WithoutTheHeaderEverySendingIsApplied) {
    TestServer server;
    const Player ann = server.registerPlayer("ann");
    const json add = {{"VirtualCurrency", "RB"}, {"Amount", 10}};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(server.call("AddUserVirtualCurrency", add, ann).status, 200);
    EXPECT_EQ(rubies(server, ann), 60);
}

TEST(RequestId, AnotherRequestUnderAKeptIdIsRefusedWith409AndChangesNothing) {
    TestServer server;
    const Player bo = server.registerPlayer("bob");
    ASSERT_EQ(server
                  .callWithId("AddUserVirtualCurrency", {{"VirtualCurrency", "RB"}, {"Amount", 10}},
                              bo, "claim-7")
                  .status,
              200);
    const Reply other = server.callWithId(
        "AddUserVirtualCurrency", {{"VirtualCurrency", "RB"}, {"Amount", 20}}, bo, "claim-7");
    EXPECT_EQ(other.status, 409);
    EXPECT_EQ(other.error(), "RequestIdReused");
    EXPECT_EQ(other.body["code"], 409);
    EXPECT_EQ(other.body["status"], "Conflict");
    // The same body on another call is another request too.
    EXPECT_EQ(server
                  .callWithId("SubtractUserVirtualCurrency",
                              {{"VirtualCurrency", "RB"}, {"Amount", 10}}, bo, "claim-7")
                  .error(),
              "RequestIdReused");
    EXPECT_EQ(rubies(server, bo), 40);
    // Ids are the player's own: another player's claim-7 is a change of its own.
    const Player cy = server.registerPlayer("cyd");
    ASSERT_EQ(server
                  .callWithId("AddUserVirtualCurrency", {{"VirtualCurrency", "RB"}, {"Amount", 20}},
                              cy, "claim-7")
                  .status,
              200);
    EXPECT_EQ(rubies(server, cy), 50);
}

TEST(RequestId, ARefusedChangeIsAnsweredTheSameAgainAndNeverAppliedLater) {
    TestServer server;
    const Player di = server.registerPlayer("dina");
    const json buy = {{"CatalogVersion", "Magic"},
                      {"ItemId", "magic2"},
                      {"VirtualCurrency", "RB"},
                      {"Price", 10}};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(server.call("PurchaseItem", buy, di).status, 200);  // 0 rubies left
    const Reply refused = server.callWithId("PurchaseItem", buy, di, "buy-4");
    EXPECT_EQ(refused.error(), "InsufficientFunds");
    ASSERT_EQ(server.call("AddUserVirtualCurrency", {{"VirtualCurrency", "RB"}, {"Amount", 10}}, di)
                  .status,
              200);
    // The intended purchase had its answer: sending it again does not buy now.
    const Reply again = server.callWithId("PurchaseItem", buy, di, "buy-4");
    EXPECT_EQ(again.body, refused.body);
    EXPECT_EQ(rubies(server, di), 10);
}

TEST(RequestId, AnswersAreKeptForADayThenForgotten) {
    TestServer server({}, {},
                      [](backend::BackendServerOptions& options) { options.sessionSweepMs = 50; });
    const Player ed = server.registerPlayer("eddy");
    const json add = {{"VirtualCurrency", "RB"}, {"Amount", 10}};
    ASSERT_EQ(server.callWithId("AddUserVirtualCurrency", add, ed, "day-1").status, 200);
    auto kept = [&] { return server.queryInteger("SELECT count(*) FROM request_ids"); };
    EXPECT_EQ(kept(), 1);
    server.advanceClock(24 * 3600 * 1000 - 1000);
    ASSERT_EQ(server.callWithId("AddUserVirtualCurrency", add, ed, "day-1").status, 200);
    EXPECT_EQ(rubies(server, ed), 40);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(kept(), 1);  // still within its day
    server.advanceClock(2000);
    // Past its day the id is new again (the session is renewed by logging in).
    const Reply login = server.call(
        "LoginWithEmailAddress",
        {{"TitleId", "VANTOR"}, {"Email", "eddy@example.com"}, {"Password", "secret-eddy"}});
    ASSERT_EQ(login.status, 200);
    const Player again{ed.playerId, login.data()["SessionTicket"]};
    ASSERT_EQ(server.callWithId("AddUserVirtualCurrency", add, again, "day-1").status, 200);
    EXPECT_EQ(rubies(server, again), 50);
    // The timer removes what has expired.
    server.advanceClock(25 * 3600 * 1000);
    for (int i = 0; i < 100 && kept() > 0; ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(kept(), 0);
}

TEST(RequestId, AnIdThatIsNotOneIsRefused) {
    TestServer server;
    const Player fay = server.registerPlayer("fay");
    const json add = {{"VirtualCurrency", "RB"}, {"Amount", 10}};
    for (const std::string& bad :
         {std::string(129, 'a'), std::string("two words"), std::string("ünïcode")}) {
        const Reply reply = server.callWithId("AddUserVirtualCurrency", add, fay, bad);
        EXPECT_EQ(reply.status, 400) << bad;
        EXPECT_EQ(reply.error(), "InvalidRequest") << bad;
    }
    RawConnection raw(server.port());
    std::string twice = rawCall("AddUserVirtualCurrency", add.dump(), fay.ticket, "a-1");
    twice.insert(twice.find("\r\n") + 2, "X-Request-Id: a-2\r\n");
    ASSERT_TRUE(raw.send(twice));
    EXPECT_EQ(statusOf(raw.receive()), 400);
    EXPECT_EQ(rubies(server, fay), 30);
    // Calls that change nothing ignore it.
    EXPECT_EQ(server.callWithId("GetUserInventory", json::object(), fay, "read-1").status, 200);
}

// The server is killed after the credit committed and before its answer reached the client.
// The next process on the database answers the repeat from what the first one kept.
TEST(RequestId, AKillBetweenApplyingAndAnsweringNeverAppliesTwice) {
    TempDir dir;
    const std::string title = dir.file("title.json");
    std::ofstream(title) << testTitle([](json& t) {
                                t["RateLimit"] = {{"RequestsPerSecond", 0}};
                            }).dump();
    const std::vector<std::string> args = {
        "--port", "0", "--db", testDatabase(dir, dir.file("b.db")), "--title", title};
    std::string ticket;
    const json add = {{"VirtualCurrency", "RB"}, {"Amount", 20}};
    {
        ServerProcess server(args);
        const int port = server.waitUntilListening();
        ASSERT_GT(port, 0);
        ticket = post(port, "RegisterPlayFabUser",
                      {{"TitleId", "VANTOR"},
                       {"Email", "gil@example.com"},
                       {"Username", "gil"},
                       {"Password", "secret-gil"}})["data"]["SessionTicket"];
        RawConnection raw(port);
        ASSERT_TRUE(raw.send(rawCall("AddUserVirtualCurrency", add.dump(), ticket, "credit-1")));
        // The answer is never read; once the credit shows, the process dies.
        int seen = 30;
        for (int i = 0; i < 200 && seen == 30; ++i) {
            seen = post(port, "GetUserInventory", json::object(),
                        ticket)["data"]["VirtualCurrency"]["RB"];
            if (seen == 30) std::this_thread::sleep_for(10ms);
        }
        ASSERT_EQ(seen, 50);
        server.signal(SIGKILL);
        EXPECT_EQ(server.wait(), -SIGKILL);
    }
    ServerProcess server(args);
    const int port = server.waitUntilListening();
    ASSERT_GT(port, 0);
    const json repeat = post(port, "AddUserVirtualCurrency", add, ticket, "credit-1");
    ASSERT_EQ(repeat["code"], 200) << repeat;
    EXPECT_EQ(repeat["data"]["Balance"], 50);
    EXPECT_EQ(repeat["data"]["BalanceChange"], 20);
    EXPECT_EQ(
        post(port, "GetUserInventory", json::object(), ticket)["data"]["VirtualCurrency"]["RB"],
        50);
}

}  // namespace
}  // namespace vantor::testing
