#include "server/PgConnectionPool.h"

namespace vantor::backend {

PgConnectionPool::PgConnectionPool(std::string connectionString, int size)
    : connectionString_(std::move(connectionString)), size_(size < 1 ? 1 : size) {}

PgConnectionPool::Lease::~Lease() {
    if (pool_ && connection_) pool_->giveBack(std::move(connection_));
}

PgConnectionPool::Lease PgConnectionPool::borrow() {
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return !idle_.empty() || open_ < size_; });
        while (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            if (connection->stillOpen()) return Lease(*this, std::move(connection));
            // Closed while idle (the database restarted): open a new one in its place.
            --open_;
        }
        ++open_;  // the slot is taken while the connection opens outside the lock
    }
    try {
        return Lease(*this, std::make_unique<PgConnection>(connectionString_));
    } catch (...) {
        std::lock_guard lock(mutex_);
        --open_;
        freed_.notify_one();
        throw;
    }
}

void PgConnectionPool::giveBack(std::unique_ptr<PgConnection> connection) {
    // A unit of work that threw midway must not hand an open transaction to the next one.
    if (connection->healthy() && connection->inTransaction()) {
        try {
            connection->exec("ROLLBACK");
        } catch (...) {
        }
    }
    const bool keep = connection->healthy() && !connection->inTransaction();
    if (!keep) connection.reset();
    std::lock_guard lock(mutex_);
    if (keep)
        idle_.push_back(std::move(connection));
    else
        --open_;
    freed_.notify_one();
}

}  // namespace vantor::backend
