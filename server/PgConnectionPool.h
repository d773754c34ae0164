#pragma once
// A fixed-size pool of PostgreSQL connections, opened as they are first needed. A caller
// borrows one for a unit of work and waits while all are out; a connection that broke (the
// server restarted, the network dropped) is closed rather than handed out again.

#include "server/PgConnection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantor::backend {

class PgConnectionPool {
public:
    PgConnectionPool(std::string connectionString, int size);
    int size() const { return size_; }

    class Lease {
    public:
        Lease(PgConnectionPool& pool, std::unique_ptr<PgConnection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        Lease(Lease&& other) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();
        PgConnection& operator*() { return *connection_; }
        PgConnection* operator->() { return connection_.get(); }

    private:
        PgConnectionPool* pool_;
        std::unique_ptr<PgConnection> connection_;
    };

    // Blocks until a connection is free; throws PgError when a new one cannot be opened.
    Lease borrow();
    const std::string& connectionString() const { return connectionString_; }

private:
    void giveBack(std::unique_ptr<PgConnection> connection);

    const std::string connectionString_;
    const int size_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    int open_ = 0;  // idle plus lent out
};

}  // namespace vantor::backend
