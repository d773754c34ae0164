#pragma once
// The Store in PostgreSQL, shared by any number of server processes. Every method borrows a
// pooled connection and is one transaction; writes of one player lock that player's row
// first, so purchases, consumes and balance changes of one player run one after the other
// in every process, and uniqueness (e-mail, user name, folded display name) is left to the
// database's unique indexes. Nothing is cached in this process that another process could
// change, except the leaderboard version, which also moves every second (see
// statisticsVersion()).

#include "server/PgConnectionPool.h"
#include "server/PgVersionReader.h"
#include "server/Store.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace vantor::backend {

struct PostgresStoreOptions {
    std::string connectionString;  // a libpq connection string or postgresql:// URI
    int poolSize = 16;
};

class PostgresStore : public Store {
public:
    explicit PostgresStore(const PostgresStoreOptions& options);
    // Shares the pool with others (the limit state) when given one.
    explicit PostgresStore(std::shared_ptr<PgConnectionPool> pool);

    // The newest schema this server knows; a database of a newer one is refused.
    static int schemaVersion();

    std::shared_ptr<PgConnectionPool> pool() const { return pool_; }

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
    // Known only inside a job of submitVersionedRead(), from the version read for it.
    std::optional<std::uint32_t> knownPlayerDataVersion(const std::string& playerId) override {
        return PgVersionReader::current(playerId);
    }
    bool submitVersionedRead(const std::string& playerId, std::function<void()>&& job) override {
        return versions_->submit(playerId, std::move(job));
    }
    PlayerData playerData(const std::string& playerId) override;
    DataChangeResult updatePlayerData(const std::string& playerId,
                                      const DataChange& change) override;
    std::vector<StatisticRecord> statistics(const std::string& playerId) override;
    void updateStatistics(const std::string& playerId, const std::vector<StatisticWrite>& writes,
                          TimeMs now) override;
    std::uint64_t statisticsVersion() override;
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

private:
    // Runs `work` on a pooled connection; runs it again (up to a few times) when PostgreSQL
    // reports a serialisation failure or a deadlock, so `work` must open its own transaction.
    template <typename Work>
    auto withConnection(Work&& work) -> decltype(work(std::declval<PgConnection&>()));
    void migrate();

    std::shared_ptr<PgConnectionPool> pool_;
    std::unique_ptr<PgVersionReader> versions_;
    // Raised by this process's own statistic and name writes, after their commit.
    std::atomic<std::uint64_t> ownStatisticWrites_{0};
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace vantor::backend
