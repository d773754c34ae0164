#pragma once
// A fixed number of threads for the work that blocks: database calls and password hashing.
// The I/O threads hand requests over and never wait on them. The queue is bounded too: when
// it is full, trySubmit() says so and the caller answers "busy" at once, rather than letting
// a flood queue up without end.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vantor::backend {

class WorkerPool {
public:
    WorkerPool(int threads, std::size_t maxQueued);
    ~WorkerPool();  // runs what is queued, then joins
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False when the queue is full or the pool is stopping; the task is not run then.
    bool trySubmit(std::function<void()> task);
    // Runs what is queued, then joins the threads. Idempotent.
    void stop();

private:
    void run();

    const std::size_t maxQueued_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace vantor::backend
