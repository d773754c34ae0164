#include "tests/server/PostgresCluster.h"

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>

namespace vantor::testing {

namespace {

// The server programs of the newest PostgreSQL installed the Debian way.
std::string serverBinDir() {
    namespace fs = std::filesystem;
    std::string best;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::string bin = entry.path().string() + "/bin";
        if (fs::exists(bin + "/initdb") && fs::exists(bin + "/pg_ctl") && bin > best) best = bin;
    }
    return best;
}

int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no free port for PostgreSQL");
    close(fd);
    return ntohs(address.sin_port);
}

std::mutex clusterMutex;
std::unique_ptr<PostgresCluster> cluster;

}  // namespace

bool testingPostgres() {
    const char* store = std::getenv("VANTOR_TEST_STORE");
    return store && std::string(store) == "postgres";
}

std::optional<std::string> PostgresCluster::unavailable() {
    if (serverBinDir().empty())
        return "the PostgreSQL server programs (initdb, pg_ctl under /usr/lib/postgresql) are "
               "not installed; scripts/packages.txt lists postgresql-15";
    if (getuid() == 0 && !getpwnam("postgres"))
        return "running as root, but there is no `postgres` user to run PostgreSQL as";
    return std::nullopt;
}

PostgresCluster& PostgresCluster::shared() {
    std::lock_guard lock(clusterMutex);
    if (!cluster) {
        cluster.reset(new PostgresCluster());
        // Stopped when the program ends, also when a test failed.
        std::atexit([] { cluster.reset(); });
    }
    return *cluster;
}

void PostgresCluster::run(const std::string& command) const {
    // Root may not run PostgreSQL: hand the command to the postgres user.
    const std::string full = (getuid() == 0 ? "runuser -u postgres -- " : "") + command + " >>" +
                             dir_ + "/setup.log 2>&1";
    if (std::system(full.c_str()) != 0)
        throw std::runtime_error("failed: " + command + " (see " + dir_ + "/setup.log)");
}

PostgresCluster::PostgresCluster() : bin_(serverBinDir()) {
    if (bin_.empty()) throw std::runtime_error(*unavailable());
    char pattern[] = "/tmp/vantor-postgres-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    if (getuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (!user) throw std::runtime_error(*unavailable());
        if (chown(dir_.c_str(), user->pw_uid, user->pw_gid) != 0)
            throw std::runtime_error("cannot hand " + dir_ + " to the postgres user");
    }
    // Durability settings off: the tests kill server processes, never the database.
    run(bin_ + "/initdb -D " + dir_ + "/data -U vantor -A trust -E UTF8 --locale=C --no-sync");
    // The free port is only free when it is picked: another test program may bind it before
    // the server does, so a start that fails is tried again on another port.
    for (int attempt = 1;; ++attempt) {
        port_ = freePort();
        try {
            run(bin_ + "/pg_ctl -D " + dir_ + "/data -l " + dir_ + "/server.log -w -t 60 -o \"-p " +
                std::to_string(port_) + " -k " + dir_ +
                " -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off"
                " -c full_page_writes=off -c max_connections=300 -c shared_buffers=32MB\" start");
            return;
        } catch (const std::runtime_error&) {
            if (attempt == 5) throw;
        }
    }
}

PostgresCluster::~PostgresCluster() {
    try {
        run(bin_ + "/pg_ctl -D " + dir_ + "/data -m immediate -w stop");
    } catch (...) {
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string PostgresCluster::connectionString(const std::string& database) const {
    return "host=127.0.0.1 port=" + std::to_string(port_) + " user=vantor dbname=" + database;
}

std::string PostgresCluster::createDatabase() {
    std::string name;
    {
        std::lock_guard lock(clusterMutex);
        name = "test" + std::to_string(++databases_);
    }
    const std::string error =
        execute(connectionString("postgres"), "CREATE DATABASE " + name + " TEMPLATE template0");
    if (!error.empty()) throw std::runtime_error("CREATE DATABASE failed: " + error);
    return connectionString(name);
}

std::string PostgresCluster::databaseFor(const std::string& key) {
    const std::string name = "keyed" + std::to_string(std::hash<std::string>{}(key));
    const std::string error =
        execute(connectionString("postgres"), "CREATE DATABASE " + name + " TEMPLATE template0");
    if (!error.empty() && error.find("already exists") == std::string::npos)
        throw std::runtime_error("CREATE DATABASE failed: " + error);
    return connectionString(name);
}

std::string PostgresCluster::execute(const std::string& connectionString, const std::string& sql) {
    PGconn* connection = PQconnectdb(connectionString.c_str());
    std::string error;
    if (PQstatus(connection) != CONNECTION_OK) {
        error = PQerrorMessage(connection);
    } else {
        PGresult* result = PQexec(connection, sql.c_str());
        const auto status = PQresultStatus(result);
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
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0;
    const std::int64_t value = ok ? std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10) : 0;
    const std::string error = ok ? "" : PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!ok) throw std::runtime_error("query failed: " + error);
    return value;
}

}  // namespace vantor::testing
