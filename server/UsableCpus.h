#pragma once
// How many CPUs this process may really use: the cores of its affinity mask (taskset, a
// cpuset), and no more than its cgroup's CPU quota allows (a container given 2 CPUs on a
// 64-core host). The server's thread defaults follow from it rather than from the machine's
// core count, which would start far more event loops than can run.

#include <optional>
#include <string>
#include <string_view>

namespace vantor::backend {

// A cgroup v2 `cpu.max` ("max 100000", "150000 100000") as whole CPUs, rounded up; nullopt
// when unlimited or not of that form.
std::optional<int> cpusFromCgroupMax(std::string_view cpuMax);
// The same from cgroup v1's `cpu.cfs_quota_us` and `cpu.cfs_period_us` (a quota of -1 is
// unlimited).
std::optional<int> cpusFromCgroupQuota(std::string_view quotaUs, std::string_view periodUs);

// The tightest CPU quota on the way from this process's cgroup up to the root of the
// hierarchy mounted at `cgroupRoot` (normally /sys/fs/cgroup); `selfCgroup` is the text of
// /proc/self/cgroup. Reads v2 (`cpu.max`) or v1 (the `cpu` controller's directory).
std::optional<int> cgroupCpuLimit(const std::string& cgroupRoot, std::string_view selfCgroup);

// The cores of this process's affinity mask, at least 1.
int affinityCpus();
// min(affinityCpus(), the cgroup's quota), at least 1.
int usableCpus();

struct ThreadDefaults {
    int ioThreads = 1;
    int workers = 1;
};
// One event loop per usable CPU; workers a few per CPU (they mostly wait on the database),
// never fewer than `databasePool` (every PostgreSQL round trip holds a worker, so fewer would
// leave pooled connections idle) nor than kMinWorkers.
ThreadDefaults defaultThreads(int cpus, int databasePool);
inline constexpr int kWorkersPerCpu = 4;
inline constexpr int kMinWorkers = 8;

}  // namespace vantor::backend
