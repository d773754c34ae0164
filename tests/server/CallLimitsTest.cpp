// Logins and registrations cannot be flooded: attempts are limited per account and per client
// address (429 with Retry-After), the request rate counts per player whatever its tickets,
// and expired sessions are swept on a timer.

#include "tests/server/TestServer.h"

#include <gtest/gtest.h>

#include <thread>

namespace vantor::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

json login(const std::string& email, const std::string& password) {
    return {{"TitleId", "VANTOR"}, {"Email", email}, {"Password", password}};
}

json registration(const std::string& name) {
    return {{"TitleId", "VANTOR"},
            {"Email", name + "@example.com"},
            {"Username", name},
            {"Password", "secret-" + name}};
}

// Title limits: only the one under test is on.
std::function<void(json&)> onlyLimit(const char* name, double perMinute, double burst) {
    return [=](json& title) {
        title["LoginRateLimit"][name] = {{"PerMinute", perMinute}, {"Burst", burst}};
    };
}

void expectLimited(const Reply& reply) {
    EXPECT_EQ(reply.status, 429) << reply.body;
    EXPECT_EQ(reply.error(), "APIClientRequestRateLimitExceeded");
    EXPECT_EQ(reply.body["errorCode"], 1199);
    ASSERT_FALSE(reply.retryAfter.empty());
    EXPECT_GE(std::stoi(reply.retryAfter), 1);
}

TEST(CallLimits, LoginAttemptsOnOneAccountFromOneAddressAreLimitedRightOrWrong) {
    TestServer server(onlyLimit("PerAccountAndAddress", 6, 3));  // 3 at once, then one each 10 s
    server.registerPlayer("ann");
    server.registerPlayer("bob");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(server.call("LoginWithEmailAddress", login("ann@example.com", "guess")).error(),
                  "InvalidUsernameOrPassword");
    // The right password does not get past the limit either: the attempt is refused before
    // the password is looked at. Case does not make it another account.
    const Reply limited =
        server.call("LoginWithEmailAddress", login("ANN@example.com", "secret-ann"));
    expectLimited(limited);
    EXPECT_EQ(limited.retryAfter, "10");
    // Another account from the same address is not affected.
    EXPECT_EQ(server.call("LoginWithEmailAddress", login("bob@example.com", "secret-bob")).status,
              200);
    server.advanceClock(10000);
    EXPECT_EQ(server.call("LoginWithEmailAddress", login("ann@example.com", "secret-ann")).status,
              200);
    // The right password forgets the pair's failures: three attempts again, then the limit.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(server.call("LoginWithEmailAddress", login("ann@example.com", "guess")).error(),
                  "InvalidUsernameOrPassword");
    expectLimited(server.call("LoginWithEmailAddress", login("ann@example.com", "secret-ann")));
}

TEST(CallLimits, GuessesFromOtherAddressesSlowTheAccountButNeverLockItsOwnerOut) {
    // Per pair 3 at once; per account 9 at once, then slowed by up to 0.5 s.
    TestServer server([](json& title) {
        title["LoginRateLimit"]["PerAccountAndAddress"] = {{"PerMinute", 6}, {"Burst", 3}};
        title["LoginRateLimit"]["PerAccount"] = {
            {"PerMinute", 6}, {"Burst", 9}, {"MaxDelaySeconds", 0.5}};
    });
    server.registerPlayer("ann");
    const json guess = login("ann@example.com", "guess");
    for (const char* address : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        SCOPED_TRACE(address);
        for (int i = 0; i < 3; ++i) {
            const Reply reply = server.callFrom(address, "LoginWithEmailAddress", guess);
            ASSERT_EQ(reply.error(), "InvalidUsernameOrPassword") << reply.body;
        }
        // Each guessing address is stopped on this account.
        expectLimited(server.callFrom(address, "LoginWithEmailAddress", guess));
    }
    // Nine guesses spent the account's own bound: its owner, from an address without
    // failures, is slowed, not refused.
    const auto before = std::chrono::steady_clock::now();
    const Reply owner = server.callFrom("127.0.0.1", "LoginWithEmailAddress",
                                        login("ann@example.com", "secret-ann"));
    EXPECT_EQ(owner.status, 200) << owner.body;
    EXPECT_GE(std::chrono::steady_clock::now() - before, 450ms);
    // A new address's guess is slowed too and answered as a guess, not as locked.
    EXPECT_EQ(server.callFrom("127.0.0.5", "LoginWithEmailAddress", guess).error(),
              "InvalidUsernameOrPassword");
    // A minute later the account has room again; case does not make it another account.
    server.advanceClock(60000);
    EXPECT_EQ(
        server
            .callFrom("127.0.0.1", "LoginWithEmailAddress", login("ANN@example.com", "secret-ann"))
            .status,
        200);
}

TEST(CallLimits, AnAddressCanProbeOnlySoManyAccountsAMinute) {
    TestServer server(onlyLimit("PerAddress", 20, 5));  // 5 at once, then one each 3 s
    server.registerPlayer("cat");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(server
                      .call("LoginWithEmailAddress",
                            login("nobody" + std::to_string(i) + "@example.com", "x12345"))
                      .error(),
                  "AccountNotFound");
    expectLimited(server.call("LoginWithEmailAddress", login("nobody9@example.com", "x12345")));
    expectLimited(server.call("LoginWithEmailAddress", login("cat@example.com", "secret-cat")));
    server.advanceClock(3000);
    EXPECT_EQ(server.call("LoginWithEmailAddress", login("cat@example.com", "secret-cat")).status,
              200);
}

TEST(CallLimits, RegistrationsPerAddressAreLimitedAndARefusedOneCreatesNothing) {
    TestServer server(onlyLimit("RegistrationsPerAddress", 2, 2));  // then one each 30 s
    EXPECT_EQ(server.call("RegisterPlayFabUser", registration("dan")).status, 200);
    EXPECT_EQ(server.call("RegisterPlayFabUser", registration("eve")).status, 200);
    const Reply limited = server.call("RegisterPlayFabUser", registration("fay"));
    expectLimited(limited);
    EXPECT_EQ(limited.retryAfter, "30");
    // A taken name is refused as limited too, so the limit bounds the probing of names.
    expectLimited(server.call("RegisterPlayFabUser", registration("dan")));
    // Invalid requests are answered without spending an attempt.
    EXPECT_EQ(server.call("RegisterPlayFabUser", registration("x")).error(), "InvalidParams");
    EXPECT_EQ(server.call("LoginWithEmailAddress", login("fay@example.com", "secret-fay")).error(),
              "AccountNotFound");
    server.advanceClock(30000);
    EXPECT_EQ(server.call("RegisterPlayFabUser", registration("fay")).status, 200);
}

TEST(CallLimits, TheRequestRateCountsPerPlayerNotPerTicket) {
    TestServer server([](json& title) {
        title["RateLimit"] = {{"RequestsPerSecond", 1}, {"Burst", 3}};
    });
    const Player gus = server.registerPlayer("gus");
    const Reply second =
        server.call("LoginWithEmailAddress", login("gus@example.com", "secret-gus"));
    const std::string otherTicket = second.data()["SessionTicket"];
    ASSERT_NE(otherTicket, gus.ticket);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(server.call("GetUserData", json::object(), gus).status, 200);
    expectLimited(server.call("GetUserData", json::object(), otherTicket));
    server.advanceClock(1000);
    EXPECT_EQ(server.call("GetUserData", json::object(), otherTicket).status, 200);
}

TEST(CallLimits, ExpiredSessionsAreSweptOnATimer) {
    TestServer server({}, {},
                      [](backend::BackendServerOptions& options) { options.sessionSweepMs = 50; });
    server.registerPlayer("hal");
    server.registerPlayer("ivy");
    auto sessions = [&] { return server.queryInteger("SELECT count(*) FROM sessions"); };
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(sessions(), 2);  // unexpired sessions stay
    server.advanceClock(24 * 3600 * 1000);
    // No login happens: only the timer can remove them.
    for (int i = 0; i < 100 && sessions() > 0; ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(sessions(), 0);
}

}  // namespace
}  // namespace vantor::testing
