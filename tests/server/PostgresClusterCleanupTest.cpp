// A test program that ends without its destructors (kill -9, a crash, a ctest timeout) leaves
// no PostgreSQL process and no cluster directory behind.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/server/PostgresCluster.h"
#include "tests/server/ServerProcess.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;

// Runs and is not a zombie (one that died and nobody has reaped yet).
bool running(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

bool within(std::chrono::seconds limit, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A program holding a cluster with an open session, as a test program in the middle of a run.
struct Holder {
    ServerProcess process{VANTOR_POSTGRES_HOLDER, {}};
    std::string dir;
    int guard = 0;
    int server = 0;

    Holder() { std::istringstream(process.readLine()) >> dir >> guard >> server; }
};

class PostgresClusterCleanup : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto reason = PostgresCluster::unavailable()) GTEST_SKIP() << *reason;
    }
};

TEST_F(PostgresClusterCleanup, AProgramKilledWhileItsClusterRunsLeavesNothingBehind) {
    Holder holder;
    ASSERT_FALSE(holder.dir.empty()) << "the holder did not start its cluster";
    ASSERT_TRUE(fs::exists(holder.dir));
    ASSERT_TRUE(running(holder.server));
    // The postmaster, its helpers and the holder's session.
    ASSERT_GE(PostgresCluster::processesIn(holder.dir).size(), 3u);

    holder.process.signal(SIGKILL);
    holder.process.wait();

    EXPECT_TRUE(within(std::chrono::seconds(20),
                       [&] {
                           return PostgresCluster::processesIn(holder.dir).empty() &&
                                  !fs::exists(holder.dir) && !running(holder.guard);
                       }))
        << PostgresCluster::processesIn(holder.dir).size() << " processes still work in "
        << holder.dir << (fs::exists(holder.dir) ? ", which is still there" : "");
}

// The whole process tree killed at once (the guard too): the server dies with its guard, and
// the directory left behind goes at the next cluster's start.
TEST_F(PostgresClusterCleanup, AClusterLeftByAKilledGuardGoesAtTheNextStart) {
    Holder holder;
    ASSERT_FALSE(holder.dir.empty()) << "the holder did not start its cluster";
    ASSERT_TRUE(running(holder.server));

    kill(holder.guard, SIGKILL);
    holder.process.signal(SIGKILL);
    holder.process.wait();

    EXPECT_TRUE(within(
        std::chrono::seconds(20),
        [&] { return PostgresCluster::processesIn(holder.dir).empty() && !running(holder.guard); }))
        << PostgresCluster::processesIn(holder.dir).size() << " processes still work in "
        << holder.dir;
    ASSERT_TRUE(fs::exists(holder.dir)) << "nothing was left to clean up";

    // The other shards' starts clean up too: one of them may hold the directory's lock for its
    // own removal at the moment this start looks, so the start is tried until it is gone.
    EXPECT_TRUE(within(std::chrono::seconds(10),
                       [&] {
                           PostgresCluster::removeStaleClusters();
                           return !fs::exists(holder.dir);
                       }))
        << holder.dir << " is still there";
}

TEST_F(PostgresClusterCleanup, TheNextStartLeavesAClusterInUseAlone) {
    PostgresCluster& cluster = PostgresCluster::shared();
    PostgresCluster::removeStaleClusters();
    EXPECT_TRUE(fs::exists(cluster.directory()));
    EXPECT_TRUE(running(cluster.serverPid()));
    EXPECT_EQ(PostgresCluster::queryInteger(cluster.createDatabase(), "SELECT 1"), 1);
}

}  // namespace
}  // namespace vantor::testing
