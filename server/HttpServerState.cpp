/*
 * Keeps a locked list of open connections, which sessions join in start() and leave in their
 * destructor, so that shutdown can ask them to close and wait for the list to empty.
 */
#include "server/HttpSession.h"

namespace vantor::backend {

void HttpServerState::add(const std::shared_ptr<HttpSessionBase>& session) {
    std::lock_guard lock(mutex_);
    sessions_[session.get()] = session;
}

void HttpServerState::remove(HttpSessionBase* session) {
    std::lock_guard lock(mutex_);
    sessions_.erase(session);
    if (sessions_.empty()) allClosed_.notify_all();
}

void HttpServerState::stopAllWhenIdle() {
    // Declared outside the locked block: releasing a last reference runs the session's destructor,
    // whose remove() locks the same mutex.
    std::vector<std::shared_ptr<HttpSessionBase>> open;
    {
        std::lock_guard lock(mutex_);
        for (auto& [pointer, session] : sessions_)
            if (auto alive = session.lock()) open.push_back(std::move(alive));
    }
    for (auto& session : open)
        session->stopWhenIdle();
}

bool HttpServerState::waitUntilAllClosed(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return allClosed_.wait_until(lock, deadline, [this] { return sessions_.empty(); });
}

}  // namespace vantor::backend
