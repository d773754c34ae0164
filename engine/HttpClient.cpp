/*
 * Runs started requests one at a time on a single worker thread fed by a queue. start() appends
 * and wakes the worker, which performs each request and calls its handler; shutdown stops the
 * worker, then cancels what is still queued. The mutex guards the queue, the counter and the stop
 * flag.
 */
#include "engine/HttpClient.h"

namespace vantor {

HttpClient::~HttpClient() {
    finishStartedRequests();
}

HttpRequestId HttpClient::start(HttpRequest request, HttpDone done) {
    std::unique_lock lock(startedMutex_);
    if (startedStopping_) {
        // Started while the client closes: it ends at once, as if cancelled.
        lock.unlock();
        HttpResult cancelled;
        cancelled.transportError = std::string(kHttpCancelled);
        done(std::move(cancelled));
        return 0;
    }
    // The thread is made on the first start, so a client that only performs synchronously never
    // has one.
    if (!startedThread_.joinable()) startedThread_ = std::thread([this] { performStarted(); });
    started_.push_back({std::move(request), std::move(done)});
    startedWake_.notify_one();
    return ++startedCount_;
}

void HttpClient::performStarted() {
    for (;;) {
        Started next;
        {
            std::unique_lock lock(startedMutex_);
            startedWake_.wait(lock, [this] { return startedStopping_ || !started_.empty(); });
            // Stopping wins over queued work; finishStartedRequests() ends those requests itself.
            if (startedStopping_) return;
            next = std::move(started_.front());
            started_.pop_front();
        }
        // Runs without the lock, so a handler may start another request and other threads can
        // queue meanwhile.
        next.done(perform(next.request));
    }
}

// A second call finds no thread to join and an empty queue, so the base destructor may repeat a
// subclass's call.
void HttpClient::finishStartedRequests() {
    std::deque<Started> waiting;
    {
        std::lock_guard lock(startedMutex_);
        startedStopping_ = true;
        waiting.swap(started_);
    }
    startedWake_.notify_all();
    if (startedThread_.joinable()) startedThread_.join();
    for (Started& request : waiting) {
        HttpResult cancelled;
        cancelled.transportError = std::string(kHttpCancelled);
        request.done(std::move(cancelled));
    }
}

}  // namespace vantor
