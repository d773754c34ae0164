// The clean-up of test clusters whose run is over but whose directory stayed: the test
// program and its guard were killed together (a whole process tree killed, a machine reset),
// or an earlier version of the tests left it.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/PostgresCluster.h"

namespace vantor::testing {

namespace {

namespace fs = std::filesystem;

// A directory of an earlier version of the tests carries no mark and no lock: it is left
// alone while a process works in it or it is younger than this (the one being set up).
constexpr auto kUnmarkedMinimumAge = std::chrono::minutes(10);
constexpr auto kProcessExitTimeout = std::chrono::seconds(5);

bool inside(const fs::path& path, const fs::path& dir) {
    auto [d, p] = std::mismatch(dir.begin(), dir.end(), path.begin(), path.end());
    return d == dir.end();
}

// Kills every process that works in `dir` and waits until none does.
void endProcessesIn(const fs::path& dir) {
    const auto deadline = std::chrono::steady_clock::now() + kProcessExitTimeout;
    for (;;) {
        const std::vector<int> processes = PostgresCluster::processesIn(dir);
        if (processes.empty() || std::chrono::steady_clock::now() > deadline) return;
        for (int pid : processes)
            kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The server's System V segment stays after a SIGKILL; postmaster.pid names it ("KEY ID" on
// its seventh line). Removed only when the key matches and nothing is attached.
void removeSharedMemory(const fs::path& dir) {
    std::ifstream pidFile(dir / "data" / "postmaster.pid");
    std::string line;
    for (int n = 1; n <= 7 && std::getline(pidFile, line); ++n) {
        if (n < 7) continue;
        long key = 0;
        int id = -1;
        std::istringstream(line) >> key >> id;
        shmid_ds segment{};
        if (id >= 0 && shmctl(id, IPC_STAT, &segment) == 0 && segment.shm_perm.__key == key &&
            segment.shm_nattch == 0)
            shmctl(id, IPC_RMID, nullptr);
    }
}

bool marked(const fs::path& dir) {
    std::error_code ec;
    return fs::exists(dir / PostgresCluster::kOwnerMark, ec);
}

bool oldEnough(const fs::path& dir) {
    std::error_code ec;
    const auto written = fs::last_write_time(dir, ec);
    return !ec && fs::file_time_type::clock::now() - written > kUnmarkedMinimumAge;
}

void removeCluster(const fs::path& dir) {
    endProcessesIn(dir);
    removeSharedMemory(dir);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace

std::vector<int> PostgresCluster::processesIn(const std::string& dir) {
    std::vector<int> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code unreadable;  // gone meanwhile, or not ours to read
        const fs::path cwd = fs::read_symlink(entry.path() / "cwd", unreadable);
        if (!unreadable && inside(cwd, dir)) found.push_back(std::stoi(name));
    }
    return found;
}

void PostgresCluster::removeStaleClusters() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kParent, ec)) {
        const fs::path dir = entry.path();
        std::error_code statError;
        if (dir.filename().string().rfind(kNamePrefix, 0) != 0 ||
            !fs::is_directory(fs::symlink_status(dir, statError)))
            continue;
        if (marked(dir)) {
            // The program and its guard each hold a shared lock while they live.
            const int lock = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
            if (lock < 0) continue;
            if (flock(lock, LOCK_EX | LOCK_NB) == 0) removeCluster(dir);
            close(lock);
        } else if (oldEnough(dir) && processesIn(dir).empty()) {
            removeCluster(dir);
        }
    }
}

}  // namespace vantor::testing
