/*
 * Runs one throwaway PostgreSQL server for the whole test program and hands out databases in it.
 * The first call of shared() creates a locked directory, fills it with initdb and starts a guard
 * process, which answers over a pipe with the server's port and process id. From then on the open
 * end of a second pipe stands for the life of the tests; closing it, in the destructor or by the
 * death of the program, tells the guard to stop. Databases are created over short libpq
 * connections. One mutex covers both the creation of the cluster and the counter for database
 * names.
 */
#include "tests/server/PostgresCluster.h"

#include <libpq-fe.h>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace vantor::testing {

namespace {

// The server programs of the newest PostgreSQL installed the Debian way.
std::string serverBinDir() {
    namespace fs = std::filesystem;
    std::string best;
    std::error_code ec;
    // With the error code, a missing directory gives an empty loop instead of an exception. The
    // result is then empty, which unavailable() reports as not installed.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::string bin = entry.path().string() + "/bin";
        // Both programs must be there, as a client installation can leave a version directory
        // without them. Paths compare as text, so 15 wins over 14.
        if (fs::exists(bin + "/initdb") && fs::exists(bin + "/postgres") && bin > best) best = bin;
    }
    return best;
}

// Held while the cluster is created and while databases_ is counted up, so no code that holds it
// may call shared() or createDatabase().
std::mutex clusterMutex;
std::unique_ptr<PostgresCluster> cluster;

}  // namespace

bool testingPostgres() {
    const char* store = std::getenv("VANTOR_TEST_STORE");
    return store && std::string(store) == "postgres";
}

// Gives the reason why no server can run here, or nothing if one can. Ask before shared(), whose
// constructor throws for the same reasons.
std::optional<std::string> PostgresCluster::unavailable() {
    if (serverBinDir().empty())
        return "the PostgreSQL server programs (initdb, postgres under /usr/lib/postgresql) are "
               "not installed; scripts/packages.txt lists postgresql-15";
    if (getuid() == 0 && !getpwnam("postgres"))
        return "running as root, but there is no `postgres` user to run PostgreSQL as";
    return std::nullopt;
}

PostgresCluster& PostgresCluster::shared() {
    // Held through the whole start, so other threads wait for the finished server. If the
    // constructor throws, cluster stays empty and the next call tries again.
    std::lock_guard lock(clusterMutex);
    if (!cluster) {
        cluster.reset(new PostgresCluster());
        // Stopped when the program ends, also when a test failed.
        std::atexit([] { cluster.reset(); });
    }
    return *cluster;
}

// The command goes through a shell without quoting, so paths in it must not contain spaces. The
// redirection is done by that shell, before runuser changes the user, so as root the log is
// written by root.
void PostgresCluster::run(const std::string& command) const {
    // Root may not run PostgreSQL: hand the command to the postgres user.
    const std::string full = (getuid() == 0 ? "runuser -u postgres -- " : "") + command + " >>" +
                             dir_ + "/setup.log 2>&1";
    if (std::system(full.c_str()) != 0)
        throw std::runtime_error("failed: " + command + " (see " + dir_ + "/setup.log)");
}

PostgresCluster::PostgresCluster() : bin_(serverBinDir()) {
    if (bin_.empty()) throw std::runtime_error(*unavailable());
    removeStaleClusters();
    // mkdtemp replaces the six X in place, so afterwards the string holds the real name.
    std::string pattern = std::string(kParent) + "/" + kNamePrefix + "XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    // Opened only to carry the lock, which lasts as long as the descriptor. Close-on-exec keeps
    // started programs from holding it after this one has ended.
    lock_ = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_ < 0 || flock(lock_, LOCK_SH) != 0) throw std::runtime_error("cannot lock " + dir_);
    // Marked only once locked: a marked directory that nobody locks is a run that is over.
    std::ofstream(dir_ + "/" + kOwnerMark) << getpid() << "\n";
    // mkdtemp lets only the owner in, here root, so initdb running as postgres could not enter the
    // directory without this.
    if (getuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (!user) throw std::runtime_error(*unavailable());
        if (chown(dir_.c_str(), user->pw_uid, user->pw_gid) != 0)
            throw std::runtime_error("cannot hand " + dir_ + " to the postgres user");
    }
    // The user and the trust login match connectionString(), which gives no password. Nothing is
    // flushed to disk, as the data need not survive a crash.
    run(bin_ + "/initdb -D " + dir_ + "/data -U vantor -A trust -E UTF8 --locale=C --no-sync");
    startGuard();
}

void PostgresCluster::startGuard() {
    int toGuard[2];
    int fromGuard[2];
    // Close-on-exec on all four ends leaves the guard with just the two copies made below. If it
    // inherited the writing end of its own input, it would never see that pipe end.
    if (pipe2(toGuard, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (pipe2(fromGuard, O_CLOEXEC) != 0) {
        close(toGuard[0]);
        close(toGuard[1]);
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 lose the close-on-exec flag, so the guard keeps them as its standard
    // input and output.
    posix_spawn_file_actions_adddup2(&actions, toGuard[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromGuard[1], STDOUT_FILENO);
    // A session of its own: a Ctrl-C meant for the tests reaches the guard only through the
    // end of its pipe, after which it still stops the server and cleans up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The guard starts with no signal blocked, whatever the calling thread has blocked.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    std::string program = VANTOR_POSTGRES_GUARD;
    char* argv[] = {program.data(), bin_.data(), dir_.data(), nullptr};
    pid_t guard = 0;
    const int spawned = posix_spawn(&guard, argv[0], &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The guard's ends are closed here, or read() below would never report the end of the pipe if
    // the guard died without an answer.
    close(toGuard[0]);
    close(fromGuard[1]);
    if (spawned != 0) {
        close(toGuard[1]);
        close(fromGuard[0]);
        throw std::runtime_error("cannot start " + program);
    }
    guard_ = guard;
    ownerPipe_ = toGuard[1];

    // One line: "ready PORT PID" or "failed REASON".
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    // The line may arrive in pieces, so they are collected up to the line end. The short poll
    // brings the loop back to the deadline about ten times a second.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd reply{fromGuard[0], POLLIN, 0};
        if (poll(&reply, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(fromGuard[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(fromGuard[0]);
    std::istringstream words(line);
    std::string word;
    // "ready 5433 812" fills port_ with 5433 and server_ with 812. With "failed ..." the first
    // word decides, and a "ready" without both numbers leaves the stream in error, which counts as
    // a failure too.
    words >> word >> port_ >> server_;
    if (word != "ready" || !words) {
        // Closed before the wait: the guard may still be running, and only the end of its input
        // makes it leave. The other way round, waitpid could block for ever.
        close(ownerPipe_);
        ownerPipe_ = -1;
        waitpid(guard_, nullptr, 0);
        guard_ = 0;
        throw std::runtime_error("the test PostgreSQL did not start: " +
                                 (line.empty() ? std::string("no answer from the guard") : line));
    }
}

PostgresCluster::~PostgresCluster() {
    // The end of the pipe tells the guard to stop the server and remove the directory.
    if (ownerPipe_ >= 0) close(ownerPipe_);
    if (guard_ > 0) {
        // A signal can interrupt the wait, so it is repeated. The directory may go only after the
        // guard has ended.
        while (waitpid(guard_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    // Released last, so the directory counts as in use until it is gone.
    if (lock_ >= 0) close(lock_);
}

std::string PostgresCluster::connectionString(const std::string& database) const {
    return "host=127.0.0.1 port=" + std::to_string(port_) + " user=vantor dbname=" + database;
}

std::string PostgresCluster::createDatabase() {
    std::string name;
    {
        // Only the number is taken under the lock; the slow CREATE DATABASE runs outside it, so
        // tests can create databases at the same time.
        std::lock_guard lock(clusterMutex);
        name = "test" + std::to_string(++databases_);
    }
    // template0 accepts no connections, so no open session on it can block the copy.
    const std::string error =
        execute(connectionString("postgres"), "CREATE DATABASE " + name + " TEMPLATE template0");
    if (!error.empty()) throw std::runtime_error("CREATE DATABASE failed: " + error);
    return connectionString(name);
}

std::string PostgresCluster::databaseFor(const std::string& key) {
    // The same key gives the same name within a run, so a test can come back to its database. The
    // hash adds only digits, which keeps the name valid without quotes.
    const std::string name = "keyed" + std::to_string(std::hash<std::string>{}(key));
    const std::string error =
        execute(connectionString("postgres"), "CREATE DATABASE " + name + " TEMPLATE template0");
    // A database that is already there is the expected result of a second call. Matching the
    // English text works because initdb set the C locale.
    if (!error.empty() && error.find("already exists") == std::string::npos)
        throw std::runtime_error("CREATE DATABASE failed: " + error);
    return connectionString(name);
}

// Returns the error text, empty on success. Each call opens and closes its own connection.
std::string PostgresCluster::execute(const std::string& connectionString, const std::string& sql) {
    PGconn* connection = PQconnectdb(connectionString.c_str());
    std::string error;
    if (PQstatus(connection) != CONNECTION_OK) {
        error = PQerrorMessage(connection);
    } else {
        PGresult* result = PQexec(connection, sql.c_str());
        const auto status = PQresultStatus(result);
        // Commands and queries report success differently, and both are accepted. The message
        // belongs to the result, so it is copied before PQclear.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            error = PQresultErrorMessage(result);
        PQclear(result);
    }
    PQfinish(connection);
    return error;
}

std::int64_t PostgresCluster::queryInteger(const std::string& connectionString,
                                           const std::string& sql) {
    PGconn* connection = PQconnectdb(connectionString.c_str());
    // A failed connection needs no check of its own: the result is then null, its status is an
    // error, and ok becomes false.
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0;
    // The first column of the first row. An SQL NULL arrives as an empty string and so reads as 0.
    const std::int64_t value = ok ? std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10) : 0;
    const std::string error = ok ? "" : PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    // Thrown only after the result and the connection are released. A query without rows ends here
    // too.
    if (!ok) throw std::runtime_error("query failed: " + error);
    return value;
}

}  // namespace vantor::testing
