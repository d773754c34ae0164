#pragma once
// A throw-away PostgreSQL for the tests: one cluster per test program, made with initdb in a
// temporary directory, started with pg_ctl on a free loopback port and stopped when the
// program ends. PostgreSQL refuses to run as root, so under root it runs as the `postgres`
// user. Each test takes a database of its own.
//
// The suite runs against SQLite by default and against this cluster when the environment
// has VANTOR_TEST_STORE=postgres (CTest runs it both ways).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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

private:
    PostgresCluster();
    std::string connectionString(const std::string& database) const;
    void run(const std::string& command) const;

    std::string bin_;
    std::string dir_;
    int port_ = 0;
    int databases_ = 0;
};

}  // namespace vantor::testing
