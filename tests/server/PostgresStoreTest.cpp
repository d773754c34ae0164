// The PostgreSQL store below the calls: which --db values select it, migrations when several
// processes start at once or the database is newer, and limit buckets shared between states.

#include "server/PostgresLimitState.h"
#include "server/PostgresStore.h"
#include "server/StoreSelection.h"
#include "tests/server/PostgresCluster.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vantor::testing {
namespace {

using backend::BucketRule;
using backend::PgConnectionPool;
using backend::PostgresLimitState;
using backend::PostgresStore;

TEST(StoreSelection, ConnectionStringsSelectPostgresAndEverythingElseIsAFile) {
    const struct {
        const char* database;
        bool postgres;
    } cases[] = {
        {"postgresql://vantor:secret@db1:5432/vantor", true},
        {"postgres://db1/vantor?sslmode=require", true},
        {"host=db1 dbname=vantor", true},
        {"  dbname = vantor", true},
        {"vantor-backend.db", false},
        {"/var/lib/vantor/backend.db", false},
        {"./host=db1.db", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backend::isPostgresConnectionString(c.database), c.postgres) << c.database;
}

TEST(StoreSelection, AnUnreachableDatabaseIsAClearErrorAtStart) {
    // Port 1 on loopback: nothing listens there.
    try {
        backend::openStore({"host=127.0.0.1 port=1 dbname=vantor user=vantor password=hunter2"});
        FAIL() << "a store without a database opened";
    } catch (const std::exception& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("cannot connect to PostgreSQL"), std::string::npos) << message;
        EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;
    }
}

class PostgresStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto reason = PostgresCluster::unavailable()) GTEST_SKIP() << *reason;
        database_ = PostgresCluster::shared().createDatabase();
    }
    std::string database_;
};

TEST_F(PostgresStoreTest, StoresStartingAtOnceApplyEachMigrationOnce) {
    constexpr int kProcesses = 6;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < kProcesses; ++i)
        threads.emplace_back([&] {
            try {
                PostgresStore store({database_, 2});
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
                ++failures;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(PostgresCluster::queryInteger(database_, "SELECT count(*) FROM schema_migrations"),
              PostgresStore::schemaVersion());
}

TEST_F(PostgresStoreTest, ADatabaseOfANewerSchemaIsRefused) {
    { PostgresStore store({database_, 1}); }
    ASSERT_EQ(
        PostgresCluster::execute(database_, "INSERT INTO schema_migrations(version) VALUES(999)"),
        "");
    try {
        PostgresStore store({database_, 1});
        FAIL() << "a newer schema was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("newer than this server"), std::string::npos)
            << error.what();
    }
}

TEST_F(PostgresStoreTest, ConnectionsTheDatabaseClosedWhileIdleAreReplaced) {
    PostgresStore store({database_, 2});
    ASSERT_FALSE(store.playerExists("nobody"));
    // As a restart of the database does: every session of the store's pool is ended.
    const std::string ended = PostgresCluster::execute(
        database_,
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
        "WHERE application_name = 'vantor-backend' AND datname = current_database()");
    ASSERT_EQ(ended, "");
    // pg_terminate_backend only signals: wait until the sessions are gone.
    for (int i = 0;
         i < 200 && PostgresCluster::queryInteger(database_,
                                                  "SELECT count(*) FROM pg_stat_activity WHERE "
                                                  "application_name = 'vantor-backend'") > 0;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int i = 0; i < 4; ++i)
        EXPECT_NO_THROW(EXPECT_FALSE(store.playerExists("nobody")));
}

TEST_F(PostgresStoreTest, LimitStatesOfTwoProcessesDrawFromOneBucket) {
    PostgresStore store({database_, 1});  // brings the schema
    PostgresLimitState first(std::make_shared<PgConnectionPool>(database_, 1));
    PostgresLimitState second(std::make_shared<PgConnectionPool>(database_, 1));
    const BucketRule rule{3, 1};  // 3 at once, then one per second
    const std::int64_t now = 1'000'000;
    EXPECT_EQ(first.take("address:10.0.0.1", rule, now), 0);
    EXPECT_EQ(second.take("address:10.0.0.1", rule, now), 0);
    EXPECT_EQ(first.take("address:10.0.0.1", rule, now), 0);
    // Both processes see the empty bucket and when a token comes back.
    EXPECT_EQ(second.take("address:10.0.0.1", rule, now), 1000);
    EXPECT_EQ(first.take("address:10.0.0.1", rule, now + 400), 600);
    EXPECT_EQ(second.take("address:10.0.0.1", rule, now + 1000), 0);
    // Other keys have buckets of their own.
    EXPECT_EQ(second.take("address:10.0.0.2", rule, now), 0);
}

TEST(PostgresLimitLeases, FastBucketsLeaseATenthOfASecondsRefillAndSlowOnesOneToken) {
    const struct {
        BucketRule rule;
        int lease;
    } cases[] = {
        {{3, 1}, 1},     // one per second: every take goes to the database
        {{10, 0.1}, 1},  // logins, 6 a minute
        {{300, 50}, 5},  // the shipped request rate
        {{2, 100}, 2},   // never more than the burst
        {{1e6, 1e6}, PostgresLimitState::kMaxLease},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostgresLimitState::leaseSize(c.rule), c.lease)
            << c.rule.burst << " at once, " << c.rule.perSecond << "/s";
}

TEST_F(PostgresStoreTest, LeasedTokensComeOutOfTheSharedBucketAndNeverAddToIt) {
    PostgresStore store({database_, 1});
    PostgresLimitState first(std::make_shared<PgConnectionPool>(database_, 1));
    PostgresLimitState second(std::make_shared<PgConnectionPool>(database_, 1));
    const BucketRule rule{300, 50};  // leases of 5
    const std::int64_t now = 1'000'000;
    const std::string key = "player:P1";
    // Six requests in one process: the first creates the bucket and takes one token, the
    // second leases five, the next four are answered from the lease without a write.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(first.take(key, rule, now), 0) << i;
    EXPECT_EQ(PostgresCluster::queryInteger(
                  database_, "SELECT tokens::bigint FROM limit_buckets WHERE key = 'player:P1'"),
              294);
    // However the two processes' takes interleave, together they admit exactly the burst.
    int admitted = 6;
    for (int i = 0; i < 400; ++i)
        admitted += (i % 3 == 0 ? first : second).take(key, rule, now) == 0 ? 1 : 0;
    EXPECT_EQ(admitted, 300);
    EXPECT_EQ(second.take(key, rule, now), 20);  // one token back in 1/50 s
    // A second later the bucket has 50 tokens again, and the processes share those.
    admitted = 0;
    for (int i = 0; i < 100; ++i)
        admitted += (i % 2 == 0 ? first : second).take(key, rule, now + 1000) == 0 ? 1 : 0;
    EXPECT_EQ(admitted, 50);
}

}  // namespace
}  // namespace vantor::testing
