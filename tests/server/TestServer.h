#pragma once
// A backend server on loopback for one test: its own database in a fresh directory, the
// shipped title with the cheapest password hash, and a clock the test can move.

#include "server/BackendServer.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace vantor::testing {

struct Reply {
    int status = 0;
    nlohmann::json body;
    std::string retryAfter;  // the Retry-After header, empty when absent

    // A copy, so indexing a missing field yields null instead of tripping a const lookup.
    nlohmann::json data() const { return body.contains("data") ? body["data"] : nlohmann::json(); }
    std::string error() const { return body.value("error", ""); }
};

struct Player {
    std::string playerId;
    std::string ticket;
};

// A directory under /tmp removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// What the server of a test gets as --db: the SQLite file `path` (default: backend.db in
// `dir`), or in the PostgreSQL pass the connection string of a database that stands for it.
std::string testDatabase(const TempDir& dir, const std::string& path = {});

// "k" + std::to_string(7) as an append: GCC 12 warns falsely (-Wrestrict) on the inlined
// literal + std::string form in Release builds.
inline std::string withNumber(const char* prefix, long long n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

// A self-signed certificate for 127.0.0.1 and its key, as PEM files in `dir`.
struct TestCertificate {
    std::string cert;
    std::string key;
};
TestCertificate makeTestCertificate(const TempDir& dir);

// The shipped title.json with a test-sized password cost; `edit` may change anything else.
nlohmann::json testTitle(const std::function<void(nlohmann::json&)>& edit = {});
// A title edit: no statistic is verified only, so clients write them all with
// UpdatePlayerStatistics (as the hosted service's titles and older games do). The shipped title
// takes its ranked statistics only from verified games.
void clientWrittenStatistics(nlohmann::json& title);

class TestServer {
public:
    // `dbPath` empty: a new database in the server's directory. `editOptions` may change the
    // server's limits.
    explicit TestServer(
        const std::function<void(nlohmann::json&)>& editTitle = {}, const std::string& dbPath = {},
        const std::function<void(backend::BackendServerOptions&)>& editOptions = {});
    ~TestServer();

    // POST /Client/<name> with the body as given (not necessarily JSON); status 0 when no
    // reply came.
    Reply post(const std::string& name, const std::string& body, const std::string& ticket = {},
               const std::string& ticketHeader = "X-Authorization",
               const std::string& requestId = {});
    Reply call(const std::string& name, const nlohmann::json& request = nlohmann::json::object(),
               const std::string& ticket = {});
    Reply call(const std::string& name, const nlohmann::json& request, const Player& player) {
        return call(name, request, player.ticket);
    }
    // The same from another client address (127.0.0.0/8), on a connection of its own.
    Reply callFrom(const std::string& address, const std::string& name,
                   const nlohmann::json& request, const std::string& ticket = {});
    // The same with an X-Request-Id header.
    Reply callWithId(const std::string& name, const nlohmann::json& request, const Player& player,
                     const std::string& requestId) {
        return post(name, request.dump(), player.ticket, "X-Authorization", requestId);
    }

    // Registers "<name>@example.com" / "<name>" / "secret-<name>" and returns its session.
    Player registerPlayer(const std::string& name, const std::string& displayName = {});

    void advanceClock(std::int64_t ms) { nowMs_ += ms; }
    const std::string& baseUrl() const { return baseUrl_; }
    int port() const { return port_; }
    const TempDir& dir() const { return dir_; }
    const backend::BackendServer& server() const { return *server_; }
    // The server's --db: a file, or a PostgreSQL connection string.
    const std::string& database() const { return database_; }
    // The first column of the first row of `sql`, run straight in the server's database
    // (SQLite or PostgreSQL); throws when the query fails.
    std::int64_t queryInteger(const std::string& sql) const;

private:
    TempDir dir_;
    std::atomic<std::int64_t> nowMs_;
    std::unique_ptr<backend::BackendServer> server_;
    std::string baseUrl_;
    std::string database_;
    int port_ = 0;
};

}  // namespace vantor::testing
