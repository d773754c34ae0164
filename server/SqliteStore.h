#pragma once
// The Store in one SQLite file (WAL). Writes go to one writer thread, which commits all the
// writes waiting at a moment in one transaction (group commit): concurrent requests never
// wait on SQLite's busy handler, and a commit's cost is shared. Reads use a pool of
// connections that run beside the writer. A background thread checkpoints the log.
//
// One server process owns a database file: the version caches below learn only of this
// process's writes.

#include "server/SqliteConnection.h"
#include "server/Store.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace vantor::backend {

struct SqliteStoreOptions {
    std::string path;
    bool fullSync = false;  // fsync every commit (survives power loss, not only a killed process)
    // When a commit leaves the write-ahead log larger than this, the writer checkpoints it
    // completely and truncates it before the next commit.
    std::int64_t walLimitBytes = 64 << 20;
};

class SqliteStore : public Store {
public:
    static constexpr int kSchemaVersion = 5;

    explicit SqliteStore(const SqliteStoreOptions& options);
    ~SqliteStore() override;

    CreateAccountResult createAccount(const NewAccount& account) override;
    std::optional<AccountLogin> findAccountByEmail(const std::string& email) override;
    bool playerExists(const std::string& playerId) override;
    TimeMs startSession(const std::string& ticketDigest, const std::string& playerId, TimeMs now,
                        TimeMs expires) override;
    void deleteExpiredSessions(TimeMs now) override;
    std::optional<Session> findSession(const std::string& ticketDigest, TimeMs now) override;
    std::optional<Profile> profile(const std::string& playerId) override;
    bool setDisplayName(const std::string& playerId, const std::string& name) override;
    std::uint32_t playerDataVersion(const std::string& playerId) override;
    std::optional<std::uint32_t> knownPlayerDataVersion(const std::string& playerId) override;
    PlayerData playerData(const std::string& playerId) override;
    DataChangeResult updatePlayerData(const std::string& playerId,
                                      const DataChange& change) override;
    std::vector<StatisticRecord> statistics(const std::string& playerId) override;
    void updateStatistics(const std::string& playerId, const std::vector<StatisticWrite>& writes,
                          TimeMs now) override;
    std::uint64_t statisticsVersion() override;
    std::optional<std::uint64_t> knownStatisticsVersion() override { return statisticsVersion(); }
    std::vector<LeaderboardRow> leaderboard(const std::string& statistic, std::int32_t start,
                                            std::int32_t count) override;
    void issueGame(const IssuedGame& game, std::size_t openPerPlayer) override;
    std::optional<IssuedGame> issuedGame(const std::string& gameId) override;
    void keepReplay(const std::string& playerId, const std::string& statistic,
                    const StoredReplay& replay) override;
    std::optional<StoredReplay> replay(const std::string& playerId, const std::string& statistic,
                                       TimeMs now) override;
    void deleteExpiredGames(TimeMs now) override;
    Inventory inventory(const std::string& playerId) override;
    PurchaseResult purchase(const std::string& playerId, const PurchaseOrder& order) override;
    ConsumeResult consume(const std::string& playerId, const std::string& instanceId,
                          std::int32_t count) override;
    OnceResult once(const RequestIdKey& key, const std::function<StoredAnswer()>& apply) override;
    void deleteExpiredRequestIds(TimeMs now) override;
    BalanceChange changeBalance(const std::string& playerId, const std::string& currency,
                                std::int64_t delta) override;
    bool submitGroupedWrite(GroupedWriteJob&& job) override;
    void flushWrites() override;

private:
    // A read connection borrowed from the pool for one call.
    class Reader {
    public:
        Reader(SqliteStore& store);
        ~Reader();
        SqliteConnection& operator*() { return *connection_; }
        SqliteConnection* operator->() { return connection_.get(); }

    private:
        SqliteStore& store_;
        std::unique_ptr<SqliteConnection> connection_;
    };

    // What a committed write changed, for the caches.
    struct WriteEffects {
        std::vector<std::pair<std::string, std::uint32_t>> dataVersions;
        bool statistics = false;
        void merge(const WriteEffects& other) {
            dataVersions.insert(dataVersions.end(), other.dataVersions.begin(),
                                other.dataVersions.end());
            statistics = statistics || other.statistics;
        }
    };
    // Returns false to discard its own changes (a refused purchase); may throw.
    using WriteWork = std::function<bool(SqliteConnection& db, WriteEffects& effects)>;
    struct PendingWrite {
        const WriteWork& work;
        std::promise<void> done;
    };
    // One entry of the writer's queue: a blocking write() or a grouped job.
    struct QueuedWrite {
        PendingWrite* pending = nullptr;
        GroupedWriteJob job;
    };

    // Runs `work` in the writer's next transaction and returns once that has committed.
    void write(const WriteWork& work);
    void writerLoop();
    void commitBatch(std::vector<QueuedWrite>& batch);
    // write() called from a grouped job on the writer: runs at once inside the open batch.
    void writeInBatch(const WriteWork& work);
    void createSchema();
    void createTables();
    void addFoldedDisplayNames();
    void rekeyDisplayNames();
    void addRequestIds();
    void addGames();
    void assignDisplayNameKeys();
    void checkpointLoop();
    // fdatasync of the database and its log, off the writer's path.
    void syncFiles() const;
    // On the writer thread, after a commit: brings the log back to nothing once it is too big.
    void boundWriteAheadLog();

    static constexpr std::size_t kMaxCachedVersions = 100000;

    SqliteStoreOptions options_;
    std::unique_ptr<SqliteConnection> writer_;
    std::mutex queueMutex_;
    std::condition_variable queueWake_;
    std::vector<QueuedWrite> queue_;
    bool writerBusy_ = false;  // a batch is being committed (for flushWrites)
    std::condition_variable writerIdle_;
    WriteEffects* batchEffects_ = nullptr;  // of the batch being committed, on the writer only
    static constexpr std::size_t kMaxQueuedGroupedWrites = 4096;
    static constexpr std::size_t kMaxBatch = 128;  // writes in one group commit
    bool writerStopping_ = false;
    std::thread writerThread_;

    std::mutex versionsMutex_;
    std::unordered_map<std::string, std::uint32_t> dataVersions_;
    std::atomic<std::uint64_t> statisticsVersion_{1};

    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;

    std::int64_t pageBytes_ = 4096;
    std::atomic<int> walPages_{0};  // frames in the log after the last commit (the WAL hook)

    std::mutex checkpointMutex_;
    // One checkpoint at a time in this process: SQLite refuses a second one at once with
    // SQLITE_BUSY (its busy handler is not asked), so the writer's RESTART waits here for a
    // passive pass to end instead of failing and letting the next commits grow the log.
    std::mutex checkpointTurn_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    bool catchUp_ = false;  // the log is past half its limit: checkpoint again at once
    // VANTOR_LOG_CHECKPOINTS=1: each restart of the log and how long it held the writer.
    const bool logCheckpoints_ = std::getenv("VANTOR_LOG_CHECKPOINTS") != nullptr;
    std::thread checkpointer_;
};

}  // namespace vantor::backend
