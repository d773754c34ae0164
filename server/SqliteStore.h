#pragma once
// The Store in one SQLite file (WAL). Writes go through one connection under a mutex, so
// concurrent requests of this process never wait on SQLite's busy handler; reads use a pool of
// connections that run side by side with the writer. A background thread checkpoints the log.

#include "server/SqliteConnection.h"
#include "server/Store.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vantor::backend {

struct SqliteStoreOptions {
    std::string path;
    bool fullSync = false;  // fsync every commit (survives power loss, not only a killed process)
};

class SqliteStore : public Store {
public:
    static constexpr int kSchemaVersion = 1;

    explicit SqliteStore(const SqliteStoreOptions& options);
    ~SqliteStore() override;

    CreateAccountResult createAccount(const NewAccount& account) override;
    std::optional<AccountLogin> findAccountByEmail(const std::string& email) override;
    bool playerExists(const std::string& playerId) override;
    TimeMs startSession(const std::string& ticketDigest, const std::string& playerId, TimeMs now,
                        TimeMs expires) override;
    std::optional<std::string> findSession(const std::string& ticketDigest, TimeMs now) override;
    std::optional<Profile> profile(const std::string& playerId) override;
    bool setDisplayName(const std::string& playerId, const std::string& name) override;
    PlayerData playerData(const std::string& playerId) override;
    DataChangeResult updatePlayerData(const std::string& playerId,
                                      const DataChange& change) override;
    std::vector<StatisticRecord> statistics(const std::string& playerId) override;
    void updateStatistics(const std::string& playerId, const std::vector<StatisticWrite>& writes,
                          TimeMs now) override;
    std::vector<LeaderboardRow> leaderboard(const std::string& statistic, std::int32_t start,
                                            std::int32_t count) override;
    Inventory inventory(const std::string& playerId) override;
    PurchaseResult purchase(const std::string& playerId, const PurchaseOrder& order) override;
    ConsumeResult consume(const std::string& playerId, const std::string& instanceId,
                          std::int32_t count) override;
    BalanceChange changeBalance(const std::string& playerId, const std::string& currency,
                                std::int64_t delta) override;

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

    void createSchema();
    void checkpointLoop();

    SqliteStoreOptions options_;
    std::mutex writeMutex_;
    std::unique_ptr<SqliteConnection> writer_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;

    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace vantor::backend
