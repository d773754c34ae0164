#pragma once
// The data versions of the hot reads on PostgreSQL, read for many reads at once. A cached
// GetUserData reply is good only for the version the database holds now (another process may
// have written), so each such read needs one query; asked one by one, each took a worker,
// a round trip and four thread hand-overs. Here the reads that wait at a moment share one
// query (`id = ANY(...)`), on one thread, like a group commit for reads. Every read is
// queued before its query starts, so it sees every write acknowledged before it arrived.
// Several threads take turns: while one waits on its round trip (or answers its batch), the
// reads that arrive meanwhile go out in the next one's query, so one process is not bound to
// one round trip at a time.

#include "server/BatchQueue.h"
#include "server/PgConnectionPool.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantor::backend {

class PgVersionReader {
public:
    // `threads` queries in flight at most (each holds a pooled connection while it runs).
    explicit PgVersionReader(std::shared_ptr<PgConnectionPool> pool, int threads = 2);
    ~PgVersionReader();  // runs what is queued, then joins
    PgVersionReader(const PgVersionReader&) = delete;
    PgVersionReader& operator=(const PgVersionReader&) = delete;

    // Runs `job` on this reader's thread once the version of `playerId` has been read; false
    // when the queue is full (the job is not run then).
    bool submit(const std::string& playerId, std::function<void()>&& job);
    // Inside a job: the version just read for `playerId` (0 for no such player); nullopt
    // outside a job, for another player, or when the query failed.
    static std::optional<std::uint32_t> current(const std::string& playerId);

    // Reads of one query at most; queued reads at most (then callers go the usual way).
    static constexpr std::size_t kMaxBatch = 256;
    static constexpr std::size_t kMaxQueued = 4096;

private:
    struct Waiting {
        std::string playerId;
        std::function<void()> job;
    };
    void run(std::vector<Waiting>& batch);

    std::shared_ptr<PgConnectionPool> pool_;
    BatchQueue<Waiting> queue_;
};

}  // namespace vantor::backend
