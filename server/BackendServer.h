#pragma once
// The HTTP front of the backend: POST /Client/<CallName> on a worker pool with keep-alive,
// plain HTTP or HTTPS. Used by the vantor-backend program and embedded in the game.

#include "server/Clock.h"

#include <memory>
#include <string>

namespace vantor::backend {

struct BackendServerOptions {
    std::string bind = "127.0.0.1";
    int port = 0;  // 0 picks a free port
    std::string tlsCertFile;
    std::string tlsKeyFile;
    std::string dbPath = "vantor-backend.db";
    std::string titlePath;  // empty: the shipped title.json
    int workerThreads = 0;  // 0: a default sized for many keep-alive connections
    bool fullSync = false;
    // How long an idle keep-alive connection holds its worker; stop() waits out the longest.
    int keepAliveSeconds = 5;
    Clock clock;  // empty: the system clock
};

class BackendServer {
public:
    // Loads the title and opens the database; throws std::runtime_error on failure.
    explicit BackendServer(const BackendServerOptions& options);
    ~BackendServer();  // stops if still running
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds and starts serving on a thread of its own; returns the port. Throws on failure.
    int start();
    // Stops accepting, lets requests in flight finish and joins the workers.
    void stop();

    int port() const;
    // "http://127.0.0.1:PORT" (https when serving TLS).
    std::string baseUrl() const;

    static constexpr std::size_t kMaxBodyBytes = 1 << 20;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vantor::backend
