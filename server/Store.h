#pragma once
// Storage of accounts, sessions, player data, statistics and inventories. The calls speak only
// to this interface, one method per unit of work, so each method is one transaction in any
// implementation: SqliteStore (one process, one file) and PostgresStore (any number of
// server processes on one database).

#include "server/TitleConfig.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantor::backend {

using TimeMs = std::int64_t;  // milliseconds since 1970, UTC

// Statistic values, item uses and balances are 32-bit numbers: a sum past a bound stops at it,
// in every store alike.
inline std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

struct NewAccount {
    std::string playerId;
    std::string email;
    std::string username;
    std::string passwordHash;
    std::string displayName;  // empty = none yet
    TimeMs created = 0;
    std::map<std::string, std::int32_t> initialBalances;
};

enum class CreateAccountResult { Created, EmailTaken, UsernameTaken, DisplayNameTaken };

struct AccountLogin {
    std::string playerId;
    std::string passwordHash;
};

struct Session {
    std::string playerId;
    TimeMs expires = 0;
};

struct Profile {
    std::string playerId;
    std::string displayName;
    TimeMs created = 0;
    TimeMs lastLogin = 0;  // 0 = never
};

struct DataRecord {
    std::string value;
    bool isPublic = false;
    TimeMs lastUpdated = 0;
};

struct PlayerData {
    std::uint32_t version = 0;
    std::map<std::string, DataRecord> records;
};

struct DataChange {
    std::map<std::string, std::optional<std::string>> set;  // nullopt removes the key
    bool isPublic = false;
    TimeMs now = 0;
    std::size_t maxTotalBytes = 0;  // keys plus values of one player
};

struct DataChangeResult {
    bool tooLarge = false;
    std::uint32_t version = 0;
};

struct StatisticWrite {
    std::string name;
    std::int32_t value = 0;
    Aggregation aggregation = Aggregation::Last;
};

struct StatisticRecord {
    std::string name;
    std::int32_t value = 0;
};

struct LeaderboardRow {
    std::string playerId;
    std::string displayName;
    std::int32_t value = 0;
    std::int32_t position = 0;
};

struct ItemInstance {
    std::string instanceId;
    std::string itemId;
    std::string itemClass;
    std::string catalogVersion;
    std::string displayName;
    std::string unitCurrency;
    std::int32_t unitPrice = 0;
    std::int32_t remainingUses = 0;  // 0 for items that are not consumable
    TimeMs purchased = 0;
};

struct Inventory {
    std::vector<ItemInstance> items;
    std::map<std::string, std::int32_t> balances;
};

struct PurchaseOrder {
    std::string newInstanceId;  // used when the player holds no instance of the item yet
    std::string itemId;
    std::string itemClass;
    std::string catalogVersion;
    std::string displayName;
    std::string currency;
    std::int32_t price = 0;
    std::int32_t uses = 0;
    TimeMs now = 0;
};

struct PurchaseResult {
    bool insufficientFunds = false;
    ItemInstance instance;
};

enum class ConsumeStatus { Consumed, NotFound, NoRemainingUses };

struct ConsumeResult {
    ConsumeStatus status = ConsumeStatus::NotFound;
    std::int32_t remainingUses = 0;
};

struct BalanceChange {
    std::int32_t balance = 0;
    std::int32_t change = 0;  // what was applied after the int32 cap
};

// A game the server issued for a verified statistic: whose, what was chosen, the seed it drew.
struct IssuedGame {
    std::string gameId;
    std::string playerId;
    std::int32_t mission = 0;
    std::int32_t level = 0;
    std::int32_t scoreselect = 0;
    std::uint32_t seed = 0;
    TimeMs issued = 0;
    TimeMs expires = 0;
};

// The replay of a player's best verified game of one statistic.
struct StoredReplay {
    std::int32_t value = 0;
    std::string replay;  // the binary form in Base64, as it was sent
    TimeMs stored = 0;
    TimeMs expires = 0;
};

// A change sent with a request id: the player's id for it, and what identifies the request
// itself (the call and its body), so the same id on another request is told apart.
struct RequestIdKey {
    std::string playerId;
    std::string requestId;
    std::string fingerprint;
    TimeMs now = 0;
    TimeMs expires = 0;  // the answer is kept until then
};

// A call's answer as it went out: what a repeat of the request is answered with.
struct StoredAnswer {
    int httpStatus = 0;
    std::string body;
};

enum class OnceStatus {
    Applied,   // the request ran now and its answer is kept
    Repeated,  // it had run: `answer` is the kept answer, nothing ran again
    Reused,    // the id is kept for another request: nothing ran
};

struct OnceResult {
    OnceStatus status = OnceStatus::Applied;
    StoredAnswer answer;
};

// Calls whose only work on the store is writing, run where the store commits: `run` on the
// store's writer, its writes each in their own savepoint of the group's transaction; `done`
// after that transaction committed (nullptr) or failed (the error; then nothing of `run`
// stayed written, and what `run` produced must not be used).
struct GroupedWriteJob {
    std::function<void()> run;
    std::function<void(std::exception_ptr)> done;
};

class Store {
public:
    virtual ~Store() = default;

    // Queues `job` for the next group commit; false when the store has no writer of its own
    // or its queue is full (then run the call elsewhere).
    virtual bool submitGroupedWrite(GroupedWriteJob&&) { return false; }
    // Returns once every queued job and write has committed and been answered.
    virtual void flushWrites() {}
    // For a store other processes write too (so knownPlayerDataVersion() knows nothing): runs
    // `job` on a thread of the store right after reading the data version of `playerId` from
    // the database, in one query with every other read waiting at that moment; while the job
    // runs, knownPlayerDataVersion(playerId) answers that version. The query starts after this
    // call, so it sees every write acknowledged before. False when the store does not do this
    // or its queue is full.
    virtual bool submitVersionedRead(const std::string& /*playerId*/, std::function<void()>&&) {
        return false;
    }

    virtual CreateAccountResult createAccount(const NewAccount& account) = 0;
    virtual std::optional<AccountLogin> findAccountByEmail(const std::string& email) = 0;
    virtual bool playerExists(const std::string& playerId) = 0;

    // Records the ticket's digest and the login time; returns the previous login (0 = none).
    virtual TimeMs startSession(const std::string& ticketDigest, const std::string& playerId,
                                TimeMs now, TimeMs expires) = 0;
    // Removes sessions that expired at or before `now`.
    virtual void deleteExpiredSessions(TimeMs now) = 0;
    // The player of an unexpired session.
    virtual std::optional<Session> findSession(const std::string& ticketDigest, TimeMs now) = 0;

    virtual std::optional<Profile> profile(const std::string& playerId) = 0;
    // False when another player of the title already carries the name, ignoring case
    // (foldedDisplayName); changes statisticsVersion(), since leaderboards show names.
    virtual bool setDisplayName(const std::string& playerId, const std::string& name) = 0;

    // Cheap: lets a caller reuse what it built from playerData() of the same version.
    virtual std::uint32_t playerDataVersion(const std::string& playerId) = 0;
    // The version as this process already knows it, without asking the database (nullopt
    // when it does not): lets a cached reply be served from memory on an I/O thread.
    virtual std::optional<std::uint32_t> knownPlayerDataVersion(const std::string&) {
        return std::nullopt;
    }
    virtual PlayerData playerData(const std::string& playerId) = 0;
    // Raises the version by one, unless nothing changes (values as stored, removals of keys
    // that are not there): then the version stays.
    virtual DataChangeResult updatePlayerData(const std::string& playerId,
                                              const DataChange& change) = 0;

    virtual std::vector<StatisticRecord> statistics(const std::string& playerId) = 0;
    virtual void updateStatistics(const std::string& playerId,
                                  const std::vector<StatisticWrite>& writes, TimeMs now) = 0;
    // Changes whenever any statistic or display name changes; cheap, like playerDataVersion().
    virtual std::uint64_t statisticsVersion() = 0;
    virtual std::optional<std::uint64_t> knownStatisticsVersion() { return std::nullopt; }
    // Highest value first; equal values in the order the players reached them.
    virtual std::vector<LeaderboardRow> leaderboard(const std::string& statistic,
                                                    std::int32_t start, std::int32_t count) = 0;

    // Keeps `game`, dropping the player's oldest open games beyond `openPerPlayer`.
    virtual void issueGame(const IssuedGame& game, std::size_t openPerPlayer) = 0;
    // The game of that id, if it was issued and not dropped or expired since.
    virtual std::optional<IssuedGame> issuedGame(const std::string& gameId) = 0;
    // Keeps the replay when the player has none of `statistic` or a lower one (or an expired
    // one). A write of the caller's transaction inside once(), like the others.
    virtual void keepReplay(const std::string& playerId, const std::string& statistic,
                            const StoredReplay& replay) = 0;
    virtual std::optional<StoredReplay> replay(const std::string& playerId,
                                               const std::string& statistic, TimeMs now) = 0;
    // Forgets the games and replays that expired at `now` or before.
    virtual void deleteExpiredGames(TimeMs now) = 0;

    virtual Inventory inventory(const std::string& playerId) = 0;
    // Debits the price and grants the uses, both or neither.
    virtual PurchaseResult purchase(const std::string& playerId, const PurchaseOrder& order) = 0;
    virtual ConsumeResult consume(const std::string& playerId, const std::string& instanceId,
                                  std::int32_t count) = 0;
    // Adds a signed amount; the balance stays within int32.
    virtual BalanceChange changeBalance(const std::string& playerId, const std::string& currency,
                                        std::int64_t delta) = 0;

    // Runs `apply` once for the key's player and request id while its answer is kept: the
    // writes `apply` makes through this store on this thread and its answer commit in one
    // transaction, so a request is never applied without its answer kept, nor twice, in any
    // process on the same database. A kept answer of the same request is returned without
    // running `apply`; a kept answer of another request (another fingerprint) gives Reused.
    // What `apply` throws undoes everything and is thrown on.
    virtual OnceResult once(const RequestIdKey& key,
                            const std::function<StoredAnswer()>& apply) = 0;
    // Forgets the answers kept until `now` or before.
    virtual void deleteExpiredRequestIds(TimeMs now) = 0;
};

}  // namespace vantor::backend
