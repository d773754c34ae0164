#pragma once
// A throw-away PostgreSQL for the tests: one cluster per test program, made with initdb in a
// temporary directory and served on a free loopback port by vantor_postgres_guard, which
// stops the server and removes the directory when the program ends, also when it crashes or
// is killed. PostgreSQL refuses to run as root, so under root it runs as the `postgres`
// user. Each test takes a database of its own.
//
// The suite runs against SQLite by default and against this cluster when the environment
// has VANTOR_TEST_STORE=postgres (CTest runs it both ways).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantor::testing {

// True in the pass of the suite that runs against PostgreSQL.
bool testingPostgres();

class PostgresCluster {
public:
    // The program's cluster, started on first use. Throws when it cannot be started although
    // the PostgreSQL server programs are installed.
    static PostgresCluster& shared();
    // Why there is no cluster to test against (the server programs are not installed), or
    // nullopt when there is one.
    static std::optional<std::string> unavailable();
    // Removes the clusters of runs that are over and left their directory behind (the
    // program and its guard killed together), with any server process still running in one.
    // Called at every start.
    static void removeStaleClusters();
    // The processes whose working directory is `dir` or below it (a PostgreSQL server and
    // each of its processes work in the cluster's data directory).
    static std::vector<int> processesIn(const std::string& dir);

    // Where clusters are made, and the file that marks one made by this code.
    static constexpr const char* kParent = "/tmp";
    static constexpr const char* kNamePrefix = "vantor-postgres-";
    static constexpr const char* kOwnerMark = "owner";

    ~PostgresCluster();

    // A connection string of a new, empty database.
    std::string createDatabase();
    // The connection string of the database that stands for `key` (e.g. a file path the test
    // would give SQLite), created the first time.
    std::string databaseFor(const std::string& key);
    // Runs SQL in the database of `connectionString`; returns the error text, empty on success.
    static std::string execute(const std::string& connectionString, const std::string& sql);
    // The first column of the first row of `sql` as a number; throws when the query fails.
    static std::int64_t queryInteger(const std::string& connectionString, const std::string& sql);

    const std::string& directory() const { return dir_; }
    int guardPid() const { return guard_; }
    int serverPid() const { return server_; }

private:
    PostgresCluster();
    std::string connectionString(const std::string& database) const;
    void run(const std::string& command) const;
    void startGuard();

    std::string bin_;
    std::string dir_;
    int lock_ = -1;       // a shared lock on dir_: the cluster is in use
    int ownerPipe_ = -1;  // the guard's standard input; it stops the server when this ends
    int guard_ = 0;
    int server_ = 0;
    int port_ = 0;
    int databases_ = 0;
};

}  // namespace vantor::testing
