// The SQLite write-ahead log stays bounded under a burst of writes from many clients.

#include "tests/server/PostgresCluster.h"
#include "tests/server/TestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

namespace vantor::testing {
namespace {

using nlohmann::json;

TEST(WriteAheadLog, ABurstOfWritesKeepsTheLogUnderItsBound) {
    if (testingPostgres()) GTEST_SKIP() << "SQLite's own log; PostgreSQL bounds its WAL itself";
    // 256 KiB. The burst is 8 clients times 150 writes of 8 KiB, about 9.4 MiB, so a log that was
    // never checkpointed would go far past the 1 MiB checked below.
    constexpr std::int64_t kLimit = 256 << 10;
    TestServer server(
        [](json& title) {
            title["RateLimit"] = {{"RequestsPerSecond", 0}};
        },
        {}, [](backend::BackendServerOptions& options) { options.walLimitBytes = kLimit; });
    const std::string wal = server.dir().file("backend.db-wal");
    constexpr int kClients = 8;
    constexpr int kWritesEach = 150;
    std::vector<Player> players;
    for (int i = 0; i < kClients; ++i)
        players.push_back(server.registerPlayer("writer" + std::to_string(i)));

    std::atomic<bool> done{false};
    std::atomic<std::uintmax_t> largest{0};
    std::thread watcher([&] {
        while (!done) {
            std::error_code ec;
            const auto size = std::filesystem::file_size(wal, ec);
            // The log may not exist yet; file_size then sets ec and returns the largest uintmax_t,
            // which must not be stored. Only this thread writes largest, so comparing first and
            // storing afterwards loses no update.
            if (!ec && size > largest) largest = size;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    // c is captured by value because the loop changes it while earlier threads are running.
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            // 8 KiB values over ten keys: about 10 MiB of log without checkpoints.
            for (int i = 0; i < kWritesEach; ++i) {
                const std::string value(8192, static_cast<char>('a' + i % 26));
                const json request = {{"Data", {{withNumber("k", i % 10), value}}}};
                if (server.call("UpdateUserData", request, players[c]).status != 200) ++failures;
            }
        });
    for (auto& client : clients)
        client.join();
    // Set only after the clients have joined, so the watcher keeps sampling through the whole
    // burst.
    done = true;
    watcher.join();

    EXPECT_EQ(failures, 0);
    // The limit plus one group commit of every client's write (each a few pages).
    EXPECT_LE(largest, static_cast<std::uintmax_t>(4 * kLimit)) << "largest log " << largest;
    // Shows that the watcher did find the log; with a wrong path the upper bound would hold
    // trivially.
    EXPECT_GT(largest, 0u);
    const json data = server.call("GetUserData", json::object(), players[3]).data();
    EXPECT_EQ(data["DataVersion"], kWritesEach);
    // The last write has i = 149, which gives key k9 (149 % 10 = 9) and the letter t (149 % 26 =
    // 19).
    EXPECT_EQ(data["Data"]["k9"]["Value"], std::string(8192, static_cast<char>('a' + 149 % 26)));
}

}  // namespace
}  // namespace vantor::testing
