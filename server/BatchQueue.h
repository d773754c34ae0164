#pragma once
// Work that many threads queue and a few threads take in batches: each taker takes what waits
// at that moment (up to a bound) and hands it over at once, like a group commit. With several
// takers, one batch can wait on its round trip while the next one forms and goes out.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace vantor::backend {

template <typename Item>
class BatchQueue {
public:
    using Run = std::function<void(std::vector<Item>& batch)>;

    BatchQueue(int threads, std::size_t maxBatch, std::size_t maxQueued, Run run)
        : maxBatch_(maxBatch), maxQueued_(maxQueued), run_(std::move(run)) {
        for (int i = 0; i < std::max(threads, 1); ++i)
            threads_.emplace_back([this] { take(); });
    }
    // Runs what is queued, then joins.
    ~BatchQueue() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_)
            thread.join();
    }
    BatchQueue(const BatchQueue&) = delete;
    BatchQueue& operator=(const BatchQueue&) = delete;

    // False when the queue is full or stopping (the item is left as it was).
    bool push(Item& item) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || queue_.size() >= maxQueued_) return false;
            queue_.push_back(std::move(item));
        }
        wake_.notify_one();
        return true;
    }

private:
    void take() {
        std::vector<Item> batch;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;  // stopping, and nothing left
                if (queue_.size() <= maxBatch_) {
                    batch.swap(queue_);
                } else {
                    batch.assign(std::make_move_iterator(queue_.begin()),
                                 std::make_move_iterator(queue_.begin() + maxBatch_));
                    queue_.erase(queue_.begin(), queue_.begin() + maxBatch_);
                }
            }
            run_(batch);
            batch.clear();
        }
    }

    const std::size_t maxBatch_;
    const std::size_t maxQueued_;
    const Run run_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Item> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;  // last: started once the rest is ready
};

}  // namespace vantor::backend
