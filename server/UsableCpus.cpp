/*
 * Works out how many CPUs the process can use and derives thread counts from that. usableCpus
 * takes the affinity count and lowers it to the cgroup quota, which cgroupCpuLimit finds by
 * matching the lines of /proc/self/cgroup to quota files. Throughout, nullopt means that no limit
 * was found, not zero CPUs, so an unreadable file leaves the count as it was.
 */
#include "server/UsableCpus.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace vantor::backend {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Accepts the text only if all of it is one integer: "max", "" and "12x" give nullopt, while "-1"
// gives -1 and is left to cpusFromQuota to turn away.
std::optional<long long> number(std::string_view text) {
    text = trimmed(text);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Rounds up: a quota of 150000 over a period of 100000 gives 249999 / 100000 = 2, and 50000 gives
// 1. The check also keeps a period of 0 from being divided by.
std::optional<int> cpusFromQuota(long long quota, long long period) {
    if (quota <= 0 || period <= 0) return std::nullopt;
    return static_cast<int>(std::max(1LL, (quota + period - 1) / period));
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// std::min on the optionals themselves would be wrong: an empty one compares less than any value
// and would wipe out a limit already found.
std::optional<int> tighter(std::optional<int> a, std::optional<int> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

// "/a/b/c" -> "/a/b/c", "/a/b", "/a", "" (the root).
std::vector<std::string> selfAndAncestors(std::string_view path) {
    std::string current(trimmed(path));
    // Turns "/" into the empty string, so that appending "/cpu.max" gives exactly one slash.
    while (!current.empty() && current.back() == '/')
        current.pop_back();
    std::vector<std::string> paths;
    for (;;) {
        paths.push_back(current);
        const auto slash = current.rfind('/');
        if (slash == std::string::npos || current.empty()) break;
        current.resize(slash);
    }
    if (paths.back() != "") paths.push_back("");
    return paths;
}

}  // namespace

std::optional<int> cpusFromCgroupMax(std::string_view cpuMax) {
    cpuMax = trimmed(cpuMax);
    const auto space = cpuMax.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto quota = number(cpuMax.substr(0, space));
    const auto period = number(cpuMax.substr(space + 1));
    if (!quota || !period) return std::nullopt;  // "max": unlimited
    return cpusFromQuota(*quota, *period);
}

std::optional<int> cpusFromCgroupQuota(std::string_view quotaUs, std::string_view periodUs) {
    const auto quota = number(quotaUs);
    const auto period = number(periodUs);
    if (!quota || !period) return std::nullopt;
    return cpusFromQuota(*quota, *period);
}

std::optional<int> cgroupCpuLimit(const std::string& cgroupRoot, std::string_view selfCgroup) {
    std::optional<int> limit;
    // Lines "ID:CONTROLLERS:PATH": "0::PATH" for v2, "4:cpu,cpuacct:PATH" for v1.
    while (!selfCgroup.empty()) {
        const auto newline = selfCgroup.find('\n');
        const std::string_view line = selfCgroup.substr(0, newline);
        selfCgroup.remove_prefix(newline == std::string_view::npos ? selfCgroup.size()
                                                                   : newline + 1);
        const auto first = line.find(':');
        const auto second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string_view path = line.substr(second + 1);
        if (controllers.empty()) {
            // A quota on a parent group binds its children too, so each level is read and the
            // smallest kept: 4 CPUs on the group and 2 on its parent give 2. A level without the
            // file is passed over.
            for (const auto& dir : selfAndAncestors(path))
                if (auto text = readFile(cgroupRoot + dir + "/cpu.max"))
                    limit = tighter(limit, cpusFromCgroupMax(*text));
            continue;
        }
        bool cpuController = false;
        for (std::string_view rest = controllers; !rest.empty();) {
            const auto comma = rest.find(',');
            // Names are compared whole, so "cpuset" or "cpuacct" doesn't count as "cpu".
            cpuController = cpuController || rest.substr(0, comma) == "cpu";
            rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
        }
        if (!cpuController) continue;
        // The controller's directory may carry the full list, as in "cpu,cpuacct", or plain "cpu",
        // so both are tried. Reading the same files twice does no harm, as the smaller limit is
        // kept.
        for (const auto& mount : {std::string(controllers), std::string("cpu")}) {
            for (const auto& dir : selfAndAncestors(path)) {
                const std::string base = cgroupRoot + "/" + mount + dir;
                const auto quota = readFile(base + "/cpu.cfs_quota_us");
                const auto period = readFile(base + "/cpu.cfs_period_us");
                if (quota && period) limit = tighter(limit, cpusFromCgroupQuota(*quota, *period));
            }
        }
    }
    return limit;
}

int affinityCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // A failed call counts as one CPU.
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

int usableCpus() {
    int cpus = affinityCpus();
    if (const auto self = readFile("/proc/self/cgroup"))
        if (const auto limit = cgroupCpuLimit("/sys/fs/cgroup", *self))
            cpus = std::min(cpus, *limit);
    return std::max(1, cpus);
}

// Two CPUs and a pool of 16 give 2 event loops and max(8, 16, 8) = 16 workers; eight CPUs with the
// same pool give 8 and 32.
ThreadDefaults defaultThreads(int cpus, int databasePool) {
    cpus = std::max(1, cpus);
    return {cpus, std::max({kWorkersPerCpu * cpus, databasePool, kMinWorkers})};
}

}  // namespace vantor::backend
