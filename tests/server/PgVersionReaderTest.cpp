// The hot reads on PostgreSQL read their data versions together: every read gets the version
// the database holds after it was queued, also when many wait at once, and nothing outside a
// read's job sees a version.

#include "server/PgVersionReader.h"
#include "server/PostgresStore.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/TestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <thread>

namespace vantor::testing {
namespace {

using backend::PgConnectionPool;
using backend::PgVersionReader;
using backend::PostgresStore;

class PgVersionReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto reason = PostgresCluster::unavailable()) GTEST_SKIP() << *reason;
        database_ = PostgresCluster::shared().createDatabase();
        pool_ = std::make_shared<PgConnectionPool>(database_, 4);
        store_ = std::make_unique<PostgresStore>(pool_);
        for (int i = 0; i < 3; ++i) {
            backend::NewAccount account;
            account.playerId = withNumber("P", i);
            account.email = account.playerId + "@example.com";
            account.passwordHash = "x";
            account.created = 1;
            ASSERT_EQ(store_->createAccount(account), backend::CreateAccountResult::Created);
        }
    }

    // The version a job of the reader sees for `player`.
    std::optional<std::uint32_t> readThrough(PgVersionReader& reader, const std::string& player) {
        std::promise<std::optional<std::uint32_t>> seen;
        EXPECT_TRUE(
            reader.submit(player, [&] { seen.set_value(PgVersionReader::current(player)); }));
        return seen.get_future().get();
    }

    void write(const std::string& player) {
        backend::DataChange change;
        change.set.emplace("k", std::to_string(++writes_));
        change.maxTotalBytes = 1000;
        store_->updatePlayerData(player, change);
    }

    std::string database_;
    std::shared_ptr<PgConnectionPool> pool_;
    std::unique_ptr<PostgresStore> store_;
    int writes_ = 0;
};

TEST_F(PgVersionReaderTest, AReadSeesEveryWriteAcknowledgedBeforeIt) {
    PgVersionReader reader(pool_);
    EXPECT_EQ(readThrough(reader, "P0"), 0u);
    write("P0");
    EXPECT_EQ(readThrough(reader, "P0"), 1u);
    write("P0");
    write("P1");
    EXPECT_EQ(readThrough(reader, "P0"), 2u);
    EXPECT_EQ(readThrough(reader, "P1"), 1u);
    EXPECT_EQ(readThrough(reader, "nobody"), 0u);  // no such player: as playerDataVersion()
    EXPECT_EQ(PgVersionReader::current("P0"), std::nullopt);  // outside a job
}

TEST_F(PgVersionReaderTest, ManyWaitingReadsShareQueriesAndEachGetsItsPlayersVersion) {
    write("P1");
    write("P2");
    write("P2");
    const std::map<std::string, std::uint32_t> expected{{"P0", 0}, {"P1", 1}, {"P2", 2}};
    PgVersionReader reader(pool_);
    std::atomic<int> right{0};
    std::atomic<int> done{0};
    constexpr int kReads = 600;  // more than one query takes
    for (int i = 0; i < kReads; ++i) {
        const std::string player = withNumber("P", i % 3);
        ASSERT_TRUE(reader.submit(player, [&, player] {
            if (PgVersionReader::current(player) == expected.at(player)) ++right;
            ++done;
        }));
    }
    while (done < kReads)
        std::this_thread::yield();
    EXPECT_EQ(right, kReads);
}

TEST_F(PgVersionReaderTest, AReadIsAnsweredWhileAnotherThreadIsStillBusy) {
    // One thread held inside a job (as by a long round trip): the next read goes out on the
    // other thread instead of waiting behind it.
    PgVersionReader reader(pool_, 2);
    std::promise<void> release;
    auto released = release.get_future().share();
    std::promise<void> holding;
    ASSERT_TRUE(reader.submit("P0", [&holding, released] {
        holding.set_value();
        released.wait();
    }));
    holding.get_future().wait();
    write("P1");
    std::promise<std::optional<std::uint32_t>> seen;
    ASSERT_TRUE(reader.submit("P1", [&] { seen.set_value(PgVersionReader::current("P1")); }));
    auto answer = seen.get_future();
    const bool answered = answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    release.set_value();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answer.get(), 1u);
}

}  // namespace
}  // namespace vantor::testing
