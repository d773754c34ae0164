#include "server/PgVersionReader.h"

#include <cstdio>
#include <unordered_map>

namespace vantor::backend {

namespace {

using Versions = std::unordered_map<std::string, std::uint32_t>;

// The versions of the batch whose jobs run on this thread now.
thread_local const Versions* currentVersions = nullptr;

// {"a","b"}: a text[] literal; every element quoted, so only quotes and backslashes need care.
std::string arrayLiteral(const std::vector<std::string>& items) {
    std::string text = "{";
    for (const auto& item : items) {
        if (text.size() > 1) text += ',';
        text += '"';
        for (char c : item) {
            if (c == '"' || c == '\\') text += '\\';
            text += c;
        }
        text += '"';
    }
    return text + "}";
}

}  // namespace

PgVersionReader::PgVersionReader(std::shared_ptr<PgConnectionPool> pool)
    : pool_(std::move(pool)), thread_([this] { run(); }) {}

PgVersionReader::~PgVersionReader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool PgVersionReader::submit(const std::string& playerId, std::function<void()>&& job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || queue_.size() >= kMaxQueued) return false;
        queue_.push_back({playerId, std::move(job)});
    }
    wake_.notify_one();
    return true;
}

std::optional<std::uint32_t> PgVersionReader::current(const std::string& playerId) {
    if (!currentVersions) return std::nullopt;
    auto found = currentVersions->find(playerId);
    if (found == currentVersions->end()) return std::nullopt;
    return found->second;
}

void PgVersionReader::run() {
    std::vector<Waiting> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left
            if (queue_.size() <= kMaxBatch) {
                batch.swap(queue_);
            } else {
                batch.assign(std::make_move_iterator(queue_.begin()),
                             std::make_move_iterator(queue_.begin() + kMaxBatch));
                queue_.erase(queue_.begin(), queue_.begin() + kMaxBatch);
            }
        }
        Versions versions;
        std::vector<std::string> ids;
        for (const auto& waiting : batch)
            if (versions.emplace(waiting.playerId, 0).second) ids.push_back(waiting.playerId);
        bool read = false;
        try {
            auto db = pool_->borrow();
            const auto rows =
                db->run("SELECT id, data_version FROM players WHERE id = ANY($1::text[])",
                        {arrayLiteral(ids)});
            for (int i = 0; i < rows.rows(); ++i)
                versions[rows.text(i, 0)] = static_cast<std::uint32_t>(rows.integer(i, 1));
            read = true;
        } catch (const std::exception& error) {
            // The jobs then find no version and take the usual way, which reports the fault.
            std::fprintf(stderr, "vantor-backend: reading data versions failed: %s\n",
                         error.what());
        }
        currentVersions = read ? &versions : nullptr;
        for (auto& waiting : batch)
            waiting.job();
        currentVersions = nullptr;
        batch.clear();
    }
}

}  // namespace vantor::backend
