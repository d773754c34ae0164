// Password hashing has threads and a bounded queue of its own: a flood of logins neither holds
// up the calls that need no hash nor queues without end (a login over the queue answers 429
// with Retry-After at once).

#include "tests/server/TestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vantor::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

TEST(LoginFlood, ReadsAreServedWhileHashesRunAndLoginsOverTheQueueAreRefusedAtOnce) {
    // A real hash cost (each a few hundred milliseconds), one hashing thread with two places
    // in its queue, and as few workers as a server may have: with the hashes on the workers,
    // as before, the reads below waited for the whole flood.
    TestServer server(
        [](json& title) {
            title["PasswordHash"] = {{"OpsLimit", 4}, {"MemLimitKiB", 65536}};
        },
        {},
        [](backend::BackendServerOptions& options) {
            options.workerThreads = 2;
            options.hashThreads = 1;
            options.maxQueuedHashes = 2;
        });
    const Player ann = server.registerPlayer("ann");

    constexpr int kLogins = 20;
    std::vector<Reply> logins(kLogins);
    std::atomic<int> answered{0};
    std::atomic<int> hashed{0};  // answered after a hash: not refused for the queue
    std::vector<std::thread> flood;
    for (int i = 0; i < kLogins; ++i)
        flood.emplace_back([&, i] {
            logins[i] = server.call(
                "LoginWithEmailAddress",
                {{"TitleId", "VANTOR"}, {"Email", "ann@example.com"}, {"Password", "secret-ann"}});
            if (logins[i].status != 429) ++hashed;
            ++answered;
        });
    // The refusals come at once; the accepted ones wait for the one hashing thread.
    for (int i = 0; i < 500 && answered < kLogins - 3; ++i)
        std::this_thread::sleep_for(10ms);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(server.call("GetUserInventory", json::object(), ann).status, 200);
    // Every read came back while logins were still being hashed.
    EXPECT_LT(hashed.load(), 3);
    for (auto& thread : flood)
        thread.join();

    int refused = 0;
    for (const Reply& reply : logins) {
        if (reply.status == 429) {
            ++refused;
            EXPECT_EQ(reply.error(), "APIClientRequestRateLimitExceeded");
            EXPECT_EQ(reply.retryAfter, "1");
        } else {
            EXPECT_EQ(reply.status, 200) << reply.body;
        }
    }
    // One hashing and two queued at most: the rest were refused, not queued.
    EXPECT_GE(refused, kLogins - 3);
    EXPECT_EQ(
        server
            .call("LoginWithEmailAddress",
                  {{"TitleId", "VANTOR"}, {"Email", "ann@example.com"}, {"Password", "secret-ann"}})
            .status,
        200);
}

}  // namespace
}  // namespace vantor::testing
