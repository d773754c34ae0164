// The keeper of one test cluster's server: starts `postgres` as its own child, says on stdout
// when the server takes connections, and stops it and removes the cluster's directory as soon
// as its standard input ends. Its standard input is a pipe from the test program, so it ends
// when the program ends in any way: a normal exit, a crash, a ctest timeout, kill -9.
//
//     vantor_postgres_guard BIN_DIR CLUSTER_DIR
//
// prints "ready PORT PID" (the port and the postmaster's process id) or "failed REASON".
// The server gets SIGKILL when the guard itself dies, so a guard killed with the program (a
// whole process tree killed) takes the server with it; the directory that is left then is
// removed by the next cluster's start (PostgresCluster::removeStaleClusters).
//
// The guard holds a shared lock on the directory while it lives, as the test program does:
// a directory nobody locks belongs to a run that is over.

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStartAttempts = 5;
constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kStopTimeout = std::chrono::seconds(10);
constexpr int kPollMilliseconds = 10;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) close(fd);
    return port;
}

// True once the owner's pipe has ended (or a stop signal came), waiting at most `milliseconds`.
bool ownerGone(int milliseconds) {
    if (stopRequested) return true;
    pollfd owner{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&owner, 1, milliseconds);
    if (ready < 0) return stopRequested != 0;
    if (ready == 0) return false;
    // Nothing is ever written to the pipe: readable means its end (or an owner that wrote,
    // which counts the same).
    return true;
}

struct Server {
    std::string bin;
    std::string dir;
    const passwd* user = nullptr;  // the account to run as when the guard runs as root
};

// The postmaster on `port`, its output in server.log; -1 when it cannot be started.
pid_t startPostmaster(const Server& server, int port) {
    const std::string program = server.bin + "/postgres";
    const std::string data = server.dir + "/data";
    const std::string portText = std::to_string(port);
    std::vector<std::string> args = {program, "-D", data, "-p", portText, "-k", server.dir};
    // Durability settings off: the tests kill server processes, never the database. Dynamic
    // shared memory lives in the data directory, so nothing of a killed server stays in
    // /dev/shm.
    for (const char* setting : {"listen_addresses=127.0.0.1", "fsync=off", "synchronous_commit=off",
                                "full_page_writes=off", "max_connections=300",
                                "shared_buffers=32MB", "dynamic_shared_memory_type=mmap"}) {
        args.push_back("-c");
        args.push_back(setting);
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int log =
        open((server.dir + "/server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log < 0) return -1;
    const pid_t guard = getpid();
    const pid_t child = fork();
    if (child == 0) {
        const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0 || dup2(log, STDOUT_FILENO) < 0 ||
            dup2(log, STDERR_FILENO) < 0)
            _exit(127);
        // PostgreSQL refuses root. The user changes first: a change of credentials clears
        // the parent-death signal.
        if (server.user && (initgroups(server.user->pw_name, server.user->pw_gid) != 0 ||
                            setgid(server.user->pw_gid) != 0 || setuid(server.user->pw_uid) != 0))
            _exit(127);
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) _exit(127);
        // The guard may have died before the signal was asked for.
        if (getppid() != guard) _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(log);
    return child;
}

enum class Start { Ready, Exited, OwnerGone, TimedOut };

Start awaitReady(pid_t postmaster, int port) {
    const std::string connection =
        "host=127.0.0.1 port=" + std::to_string(port) + " user=vantor dbname=postgres";
    const auto deadline = Clock::now() + kStartTimeout;
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(postmaster, &status, WNOHANG) == postmaster) return Start::Exited;
        if (PQping(connection.c_str()) == PQPING_OK) return Start::Ready;
        if (ownerGone(kPollMilliseconds)) return Start::OwnerGone;
    }
    return Start::TimedOut;
}

// Immediate shutdown (what pg_ctl -m immediate sends): the postmaster ends its children and
// removes its shared memory; SIGKILL when it does not within the timeout.
void stopPostmaster(pid_t postmaster) {
    if (postmaster <= 0) return;
    kill(postmaster, SIGQUIT);
    const auto deadline = Clock::now() + kStopTimeout;
    int status = 0;
    while (Clock::now() < deadline) {
        if (waitpid(postmaster, &status, WNOHANG) != 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
    }
    kill(postmaster, SIGKILL);
    waitpid(postmaster, &status, 0);
}

// What the server said before it failed, for the test's output: the directory goes.
void showServerLog(const Server& server) {
    if (std::FILE* log = std::fopen((server.dir + "/server.log").c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, log)) > 0)
            std::fwrite(buffer, 1, n, stderr);
        std::fclose(log);
    }
}

void say(const std::string& line) {
    const std::string text = line + "\n";
    if (write(STDOUT_FILENO, text.data(), text.size()) < 0) {
        // The owner is gone; its pipe's end says the same on stdin.
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BIN_DIR CLUSTER_DIR\n", argv[0]);
        return 2;
    }
    Server server{argv[1], argv[2]};
    // Whatever else the test program left open (another child's pipe, caught by the spawn)
    // would stay open as long as the server runs.
    close_range(3, ~0U, 0);
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction stop {};
    stop.sa_handler = requestStop;  // no SA_RESTART: a blocked poll returns
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &stop, nullptr);

    const int lock = open(server.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0 || flock(lock, LOCK_SH) != 0) {
        say("failed cannot lock " + server.dir);
        return 1;
    }
    if (getuid() == 0) {
        server.user = getpwnam("postgres");
        if (!server.user) {
            say("failed running as root, but there is no postgres user");
            return 1;
        }
    }

    pid_t postmaster = -1;
    bool ready = false;
    // The free port is only free when it is picked: another program may bind it before the
    // server does, so a server that exits at start is tried again on another port.
    for (int attempt = 1; attempt <= kStartAttempts && !ready; ++attempt) {
        const int port = freePort();
        postmaster = port ? startPostmaster(server, port) : -1;
        if (postmaster < 0) {
            say("failed cannot start " + server.bin + "/postgres");
            break;
        }
        const Start start = awaitReady(postmaster, port);
        if (start == Start::Ready) {
            say("ready " + std::to_string(port) + " " + std::to_string(postmaster));
            ready = true;
        } else if (start == Start::Exited) {
            postmaster = -1;
            if (attempt == kStartAttempts)
                say("failed the server exited at start (its log is on stderr)");
        } else {
            if (start == Start::TimedOut) say("failed the server did not start in time");
            break;
        }
    }
    if (ready) {
        while (!ownerGone(-1)) {
        }
    }
    stopPostmaster(postmaster);
    if (!ready && !stopRequested) showServerLog(server);
    std::error_code ignored;
    std::filesystem::remove_all(server.dir, ignored);
    close(lock);
    return ready ? 0 : 1;
}
