#pragma once
// The HTTP front of the backend: POST /Client/<CallName> over HTTP/1.1 with keep-alive, plain
// or TLS. A few I/O threads, each an event loop over many connections; the calls themselves
// (database, password hashing) run on a bounded worker pool. Used by the vantor-backend
// program and embedded in the game.

#include "server/Clock.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vantor::backend {

struct BackendServerOptions {
    std::string bind = "127.0.0.1";
    int port = 0;  // 0 picks a free port
    std::string tlsCertFile;
    std::string tlsKeyFile;
    // An SQLite file, or a PostgreSQL connection string (postgresql://... or key=value ...).
    std::string dbPath = "vantor-backend.db";
    int dbPoolSize = 16;    // PostgreSQL connections of this process
    std::string titlePath;  // empty: the shipped title.json
    // A folder of static files (the web game) served on GET beside the calls; empty: none.
    std::string webRoot;
    // Event loops; 0: one per CPU this process may use (its affinity and cgroup quota).
    int ioThreads = 0;
    // Threads for the calls that read the database; 0: a few per usable
    // CPU and at least the PostgreSQL pool (see defaultThreads in UsableCpus.h).
    int workerThreads = 0;
    std::size_t maxQueuedCalls = 4096;  // beyond it a call answers 503 at once
    // Threads for the calls that hash a password (logins, registrations), apart from the
    // workers; each hash holds the title's memory cost while it runs. Beyond `maxQueuedHashes`
    // waiting, a login answers 429 with Retry-After at once.
    int hashThreads = 4;
    std::size_t maxQueuedHashes = 64;
    bool fullSync = false;
    // Time limits of a connection: idle between requests (the keep-alive timeout), to read a
    // header once its first byte came, to read a body, to write a reply.
    int keepAliveSeconds = 5;
    std::int64_t headerTimeoutMs = 10000;
    std::int64_t bodyTimeoutMs = 30000;
    std::int64_t writeTimeoutMs = 30000;
    std::size_t maxConnections = 10000;
    std::size_t maxConnectionsPerAddress = 256;
    std::int64_t sessionSweepMs = 60000;  // how often expired sessions are deleted
    // The write-ahead log is checkpointed back to this size whenever a commit takes it past.
    std::int64_t walLimitBytes = 64 << 20;
    Clock clock;  // empty: the system clock
};

class BackendServer {
public:
    // Loads the title, opens the database and the TLS files; throws std::runtime_error on
    // failure.
    explicit BackendServer(const BackendServerOptions& options);
    ~BackendServer();  // stops if still running
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds and starts serving on threads of its own; returns the port. Throws on failure.
    int start();
    // Stops accepting, closes idle connections, lets calls in flight answer, joins threads.
    void stop();

    int port() const;
    // The event loops and workers this server runs (the defaults resolved).
    int ioThreads() const;
    int workerThreads() const;
    // "http://127.0.0.1:PORT" (https when serving TLS).
    std::string baseUrl() const;

    static constexpr std::size_t kMaxBodyBytes = 1 << 20;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vantor::backend
