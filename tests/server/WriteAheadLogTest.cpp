// The SQLite write-ahead log stays bounded under a burst of writes from many clients.

#include "server/SqliteStore.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/TestServer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

namespace vantor::testing {
namespace {

using nlohmann::json;

// Eight threads write through the HTTP calls while a ninth samples the size of the log file.
// Afterwards the test checks the largest size seen, and that no write was lost on the way.
TEST(WriteAheadLog, ABurstOfWritesKeepsTheLogUnderItsBound) {
    if (testingPostgres()) GTEST_SKIP() << "SQLite's own log; PostgreSQL bounds its WAL itself";
    // 262144 bytes. The check below allows four times that, 1 MiB, against 8 * 150 * 8192 =
    // 9830400 bytes of values written.
    constexpr std::int64_t kLimit = 256 << 10;
    TestServer server(
        [](json& title) {
            title["RateLimit"] = {{"RequestsPerSecond", 0}};
        },
        {}, [](backend::BackendServerOptions& options) { options.walLimitBytes = kLimit; });
    // SQLite names the log after the database with "-wal" added; backend.db is the name
    // testDatabase() picks when no path is given.
    const std::string wal = server.dir().file("backend.db-wal");
    constexpr int kClients = 8;
    constexpr int kWritesEach = 150;
    std::vector<Player> players;
    // All players are registered before any thread starts, so the threads only read the vector and
    // need no lock.
    for (int i = 0; i < kClients; ++i)
        players.push_back(server.registerPlayer("writer" + std::to_string(i)));

    std::atomic<bool> done{false};
    std::atomic<std::uintmax_t> largest{0};
    std::thread watcher([&] {
        while (!done) {
            std::error_code ec;
            // The log may not exist at the moment of a sample; the error code turns that into a
            // skipped sample instead of an exception.
            const auto size = std::filesystem::file_size(wal, ec);
            // Only this thread stores to `largest`, so comparing first and storing afterwards
            // cannot lose a larger value.
            if (!ec && size > largest) largest = size;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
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
    // Set only once every client has finished, so the sampling spans the whole burst; the join
    // then makes `largest` final before it is read.
    done = true;
    watcher.join();

    EXPECT_EQ(failures, 0);
    // The limit plus one group commit of every client's write (each a few pages).
    EXPECT_LE(largest, static_cast<std::uintmax_t>(4 * kLimit)) << "largest log " << largest;
    // Shows that the watcher really saw a log; with a wrong file name the upper bound would hold
    // for nothing.
    EXPECT_GT(largest, 0u);
    const json data = server.call("GetUserData", json::object(), players[3]).data();
    // Each accepted write raises the player's version by one, so 150 means that none was dropped
    // or merged away.
    EXPECT_EQ(data["DataVersion"], kWritesEach);
    // The last write has i = 149: key 149 % 10 = 9 and letter 149 % 26 = 19, a 't'.
    EXPECT_EQ(data["Data"]["k9"]["Value"], std::string(8192, static_cast<char>('a' + 149 % 26)));
}

std::int64_t pageSizeOf(const std::string& path) {
    sqlite3* db = nullptr;
    // Opened read-only so that looking at a missing file does not create it.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &statement, nullptr);
    const std::int64_t size =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return size;
}

TEST(WriteAheadLog, NewDatabasesGetSmallPagesAndExistingOnesKeepTheirs) {
    if (testingPostgres()) GTEST_SKIP() << "SQLite's own file";
    // Each write copies whole pages through the log; a file made before keeps its size.
    struct Case {
        int existingPageSize;  // 0: no file yet
        std::int64_t expected;
    };
    for (const Case& c : {Case{0, 1024}, Case{4096, 4096}, Case{8192, 8192}}) {
        SCOPED_TRACE(c.existingPageSize);
        TempDir dir;
        const std::string path = dir.file("store.db");
        if (c.existingPageSize) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            // The order matters: SQLite fixes the page size when the file is first written and
            // does not change it in WAL mode. The table makes sure this is a database with content
            // before the store opens it.
            const std::string sql = "PRAGMA page_size=" + std::to_string(c.existingPageSize) +
                                    "; PRAGMA journal_mode=WAL; CREATE TABLE earlier(x);";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        backend::DataChange change;
        // Longer than a 1024-byte page, so in a new file the value has to span several pages and
        // still come back whole.
        change.set["rune"] = std::string(3000, 'r');
        change.now = 1;
        change.maxTotalBytes = 300000;
        {
            // The inner block closes this store before the page size is read and the file is
            // opened again.
            backend::SqliteStore store({path});
            ASSERT_EQ(store.createAccount({"P1", "p1@example.com", "", "hash", "", 1, {}}),
                      backend::CreateAccountResult::Created);
            EXPECT_EQ(store.updatePlayerData("P1", change).version, 1u);
        }
        EXPECT_EQ(pageSizeOf(path), c.expected);
        // A second store has nothing in memory from the first, so what it returns was read from
        // the file.
        backend::SqliteStore reopened({path});
        const auto data = reopened.playerData("P1");
        EXPECT_EQ(data.version, 1u);
        ASSERT_EQ(data.records.count("rune"), 1u);
        EXPECT_EQ(data.records.at("rune").value, std::string(3000, 'r'));
    }
}

}  // namespace
}  // namespace vantor::testing
