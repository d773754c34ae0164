/*
 * Answers many version lookups with one query and then runs the jobs that waited for it. submit()
 * queues a job, and the queue passes batches to run(), which reads the versions and publishes them
 * through a thread-local pointer. current() reads that pointer, so it finds a version only when
 * called on the thread running the batch.
 */
#include "server/PgVersionReader.h"

#include <cstdio>
#include <unordered_map>

namespace vantor::backend {

namespace {

using Versions = std::unordered_map<std::string, std::uint32_t>;

// The versions of the batch whose jobs run on this thread now.
thread_local const Versions* currentVersions = nullptr;

}  // namespace

PgVersionReader::PgVersionReader(std::shared_ptr<PgConnectionPool> pool, int threads)
    : pool_(std::move(pool)),
      queue_(threads, kMaxBatch, kMaxQueued, [this](std::vector<Waiting>& batch) { run(batch); }) {}

// queue_ is declared after pool_ and so destroyed first, while run() can still borrow connections.
PgVersionReader::~PgVersionReader() = default;

bool PgVersionReader::submit(const std::string& playerId, std::function<void()>&& job) {
    Waiting waiting{playerId, std::move(job)};
    return queue_.push(waiting);
}

std::optional<std::uint32_t> PgVersionReader::current(const std::string& playerId) {
    if (!currentVersions) return std::nullopt;
    auto found = currentVersions->find(playerId);
    if (found == currentVersions->end()) return std::nullopt;
    return found->second;
}

void PgVersionReader::run(std::vector<Waiting>& batch) {
    Versions versions;
    std::vector<std::string> ids;
    // Each id starts at version 0, which stays if no row comes back; duplicates are queried once.
    for (const auto& waiting : batch)
        if (versions.emplace(waiting.playerId, 0).second) ids.push_back(waiting.playerId);
    bool read = false;
    try {
        // The lease ends with the try block, so no connection is held while the jobs run.
        auto db = pool_->borrow();
        const auto rows = db->run("SELECT id, data_version FROM players WHERE id = ANY($1::text[])",
                                  {textArrayLiteral(ids)});
        for (int i = 0; i < rows.rows(); ++i)
            versions[rows.text(i, 0)] = static_cast<std::uint32_t>(rows.integer(i, 1));
        read = true;
    } catch (const std::exception& error) {
        // The jobs then find no version and take the usual way, which reports the fault.
        std::fprintf(stderr, "vantor-backend: reading data versions failed: %s\n", error.what());
    }
    currentVersions = read ? &versions : nullptr;
    for (auto& waiting : batch)
        waiting.job();
    // versions is a local, so the pointer must not outlive this call.
    currentVersions = nullptr;
}

}  // namespace vantor::backend
