// The server's thread defaults follow the CPUs it may use: its affinity mask and its cgroup's
// CPU quota, read from cgroup files (both hierarchies), not the machine's core count.

#include "server/UsableCpus.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/TestServer.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace vantor::testing {
namespace {

using backend::cgroupCpuLimit;
using backend::cpusFromCgroupMax;
using backend::cpusFromCgroupQuota;

TEST(UsableCpus, QuotaTextsGiveWholeCpusRoundedUp) {
    const struct {
        const char* cpuMax;
        std::optional<int> cpus;
    } cases[] = {
        {"max 100000\n", std::nullopt}, {"200000 100000\n", 2},
        {"150000 100000", 2},           {"50000 100000", 1},
        {"400000 100000", 4},           {"", std::nullopt},
        {"garbage", std::nullopt},      {"0 100000", std::nullopt},
        {"100000 0", std::nullopt},     {"-1 100000", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cpusFromCgroupMax(c.cpuMax), c.cpus) << "'" << c.cpuMax << "'";
    EXPECT_EQ(cpusFromCgroupQuota("-1\n", "100000\n"), std::nullopt);
    EXPECT_EQ(cpusFromCgroupQuota("300000\n", "100000\n"), 3);
    EXPECT_EQ(cpusFromCgroupQuota("x", "100000"), std::nullopt);
}

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(UsableCpus, TheTightestQuotaFromTheProcessUpToTheRootCounts) {
    TempDir dir;
    const std::filesystem::path root = dir.path();
    // cgroup v2: the process's own group is unlimited, its parent allows 3 CPUs.
    write(root / "v2/cpu.max", "max 100000\n");
    write(root / "v2/pods/cpu.max", "300000 100000\n");
    write(root / "v2/pods/app/cpu.max", "max 100000\n");
    EXPECT_EQ(cgroupCpuLimit(dir.file("v2"), "0::/pods/app\n"), 3);
    // A tighter quota below wins.
    write(root / "v2/pods/app/cpu.max", "120000 100000\n");
    EXPECT_EQ(cgroupCpuLimit(dir.file("v2"), "0::/pods/app\n"), 2);
    // No quota anywhere, or no files at all (a namespace hiding them): no limit.
    EXPECT_EQ(cgroupCpuLimit(dir.file("v2"), "0::/elsewhere\n"), std::nullopt);
    EXPECT_EQ(cgroupCpuLimit(dir.file("none"), "0::/pods/app\n"), std::nullopt);
    // cgroup v1: only the cpu controller's line matters.
    write(root / "v1/cpu,cpuacct/docker/c1/cpu.cfs_quota_us", "100000\n");
    write(root / "v1/cpu,cpuacct/docker/c1/cpu.cfs_period_us", "100000\n");
    write(root / "v1/memory/docker/c1/cpu.cfs_quota_us", "900000\n");
    write(root / "v1/memory/docker/c1/cpu.cfs_period_us", "100000\n");
    EXPECT_EQ(cgroupCpuLimit(dir.file("v1"), "9:memory:/docker/c1\n4:cpu,cpuacct:/docker/c1\n"), 1);
    EXPECT_EQ(cgroupCpuLimit(dir.file("v1"), "9:memory:/docker/c1\n"), std::nullopt);
}

TEST(UsableCpus, WorkersFitTheCpusButNeverFallBelowThePool) {
    const struct {
        int cpus, pool, ioThreads, workers;
    } cases[] = {
        {1, 0, 1, 8}, {2, 0, 2, 8}, {4, 0, 4, 16}, {16, 0, 16, 64}, {2, 32, 2, 32}, {0, 0, 1, 8},
    };
    for (const auto& c : cases) {
        const auto got = backend::defaultThreads(c.cpus, c.pool);
        EXPECT_EQ(got.ioThreads, c.ioThreads) << c.cpus << " cpus, pool " << c.pool;
        EXPECT_EQ(got.workers, c.workers) << c.cpus << " cpus, pool " << c.pool;
    }
}

// A server started on a thread pinned to one core (as `taskset -c 0` pins the program) runs
// one event loop by default, whatever the machine has.
TEST(UsableCpus, AServerPinnedToOneCoreStartsOneEventLoop) {
    int ioThreads = 0;
    int workers = 0;
    std::thread pinned([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(0, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        EXPECT_EQ(backend::affinityCpus(), 1);
        TestServer server({}, {}, [](backend::BackendServerOptions& options) {
            options.ioThreads = 0;
            options.workerThreads = 0;
        });
        ioThreads = server.server().ioThreads();
        workers = server.server().workerThreads();
    });
    pinned.join();
    EXPECT_EQ(ioThreads, 1);
    // On PostgreSQL the pool (16 by default) sets the floor.
    EXPECT_EQ(workers, testingPostgres() ? 16 : backend::kMinWorkers);
}

}  // namespace
}  // namespace vantor::testing
