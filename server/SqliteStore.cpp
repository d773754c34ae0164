/*
 * Keeps accounts, sessions, player data, statistics, inventories, games and replays in one SQLite
 * database with a single writer thread. A changing method puts its SQL in a lambda for write(),
 * which queues it and blocks until writerLoop() has committed the batch holding it; the lambda
 * returns true to keep its changes and false to undo them. Reading methods borrow a connection
 * through Reader and see committed data. After a commit, the collected effects raise the in-memory
 * versions that callers compare to notice changes. A second thread copies the write-ahead log into
 * the database, and the writer restarts the log when it outgrows its limit.
 */
#include "server/SqliteStore.h"

#include "server/DisplayName.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unordered_set>

namespace vantor::backend {

// Takes the connection returned last, or opens a new one when none is idle. Nothing here waits for
// a free connection, so the pool grows to the largest number of reads that ever ran at once.
SqliteStore::Reader::Reader(SqliteStore& store) : store_(store) {
    {
        std::lock_guard lock(store_.readersMutex_);
        if (!store_.idleReaders_.empty()) {
            connection_ = std::move(store_.idleReaders_.back());
            store_.idleReaders_.pop_back();
        }
    }
    if (!connection_)
        connection_ =
            std::make_unique<SqliteConnection>(store_.options_.path, store_.options_.fullSync);
}

// Gives the connection back together with its prepared statements. The reading methods declare
// their statements after the Reader, so those are destroyed, and thereby reset, before the
// connection goes back. Autocommit being off is SQLite's sign that a BEGIN was not yet ended.
SqliteStore::Reader::~Reader() {
    // A read that threw midway must not hand an open transaction to the next borrower.
    if (!sqlite3_get_autocommit(connection_->handle())) {
        // A destructor must not let an exception out, least of all while another one is unwinding
        // the stack, which would end the process.
        try {
            connection_->exec("ROLLBACK");
        } catch (...) {
            return;  // drop the connection rather than pool a broken one
        }
    }
    std::lock_guard lock(store_.readersMutex_);
    store_.idleReaders_.push_back(std::move(connection_));
}

// The order matters. The connection is opened without SQLite's own mutex, so one thread at a time
// may use it: the constructing thread does the whole set-up and the schema, and once the threads
// have started, writer_ belongs to the writer thread.
SqliteStore::SqliteStore(const SqliteStoreOptions& options) : options_(options) {
    writer_ = std::make_unique<SqliteConnection>(options_.path, options_.fullSync);
    {
        // The size is read back because an existing file keeps the page size it was made with.
        // boundWriteAheadLog() needs it to turn pages into bytes. The block resets the statement
        // before the set-up goes on.
        auto pageSize = writer_->prepare("PRAGMA page_size");
        if (pageSize.step()) pageBytes_ = pageSize.integer(0);
    }
    // A log reset after a checkpoint also cuts the file back to this size.
    const std::string sizeLimit =
        "PRAGMA journal_size_limit = " + std::to_string(options_.walLimitBytes);
    writer_->exec(sizeLimit.c_str());
    sqlite3_wal_hook(
        writer_->handle(),
        [](void* store, sqlite3*, const char*, int pages) {
            // The store pointer is the last argument of the registration; a lambda without
            // captures is needed to convert to a C function pointer.
            static_cast<SqliteStore*>(store)->walPages_ = pages;
            return SQLITE_OK;
        },
        this);
    // Whatever a killed process left in the log goes into the database now, so the log
    // starts empty.
    sqlite3_wal_checkpoint_v2(writer_->handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                              nullptr);
    // Both threads start after this, so neither meets a half-built schema, and a database that is
    // refused throws before there is a thread to join.
    createSchema();
    writerThread_ = std::thread([this] { writerLoop(); });
    checkpointer_ = std::thread([this] { checkpointLoop(); });
}

// Stops the writer first. writerLoop() returns only once its queue is empty, so writes queued
// before the stop are still committed and answered. The checkpointer goes second because the
// writer may signal it up to its last batch.
SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(queueMutex_);
        // Set under the mutex, so the writer cannot test the flag, miss the change and then sleep
        // through the notification. The same holds for stopping_ below.
        writerStopping_ = true;
    }
    queueWake_.notify_all();
    writerThread_.join();
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    checkpointer_.join();
}

// Copies the log into the database about every 200 ms, or back to back while boundWriteAheadLog()
// asks for it. The mutex guards just the flags and is released during the disk work, so the writer
// can set catchUp_ without waiting for a pass to end.
void SqliteStore::checkpointLoop() {
    // A connection of its own, because writer_ is in use on the writer thread and must not be
    // shared.
    SqliteConnection connection(options_.path, options_.fullSync);
    std::unique_lock lock(checkpointMutex_);
    while (!stopping_) {
        // A request made while a pass was running notified nobody, so the flag is looked at before
        // sleeping. There is no predicate on the wait: waking early costs one extra pass and
        // nothing else.
        if (!catchUp_) checkpointWake_.wait_for(lock, std::chrono::milliseconds(200));
        // Cleared before the pass, not after it, so a request that arrives during the pass leads
        // to another one.
        catchUp_ = false;
        lock.unlock();
        {
            // PASSIVE never waits for the writer; it copies what no reader still needs.
            std::lock_guard turn(checkpointTurn_);
            sqlite3_wal_checkpoint_v2(connection.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                      nullptr, nullptr);
        }
        syncFiles();
        // Taken again before the loop tests stopping_, which the destructor sets under this mutex.
        lock.lock();
    }
}

void SqliteStore::syncFiles() const {
    // Under steady writes a passive checkpoint never reaches the end of the log, and SQLite
    // syncs the database only after one that did: the pages it copied stayed dirty for the
    // writer's RESTART to sync, tens of thousands of scattered pages with the writer held.
    // Synced here, on this thread and under no lock, the RESTART finds only the last pass's.
    // The log too: with synchronous=NORMAL commits do not sync it, and a checkpoint does
    // before it copies.
    for (const std::string& file : {options_.path, options_.path + "-wal"}) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::fdatasync(fd);
        ::close(fd);
    }
}

// Runs on the writer thread after each batch and picks one of three actions by log size. With
// 1024-byte pages and a limit of 64 MiB, for example, up to 32768 pages nothing happens, from
// 32769 the checkpointer is hurried, and from 65537 the writer also restarts the log itself.
void SqliteStore::boundWriteAheadLog() {
    // The count comes from the hook of the last commit that wrote something. The cast makes the
    // product 64 bits wide, so a long log cannot overflow an int.
    const std::int64_t logBytes = static_cast<std::int64_t>(walPages_) * pageBytes_;
    if (logBytes <= options_.walLimitBytes / 2) return;
    // Writes spread over many players dirty a page or two each, so the log fills in a fraction
    // of a second, and a RESTART that found most of it still to copy held the writer for
    // 100 ms (the copy and the sync of that many scattered pages). From half the limit on,
    // the passive checkpoints run back to back instead of every 200 ms, so the RESTART is
    // left what the last of them had no time for.
    {
        std::lock_guard lock(checkpointMutex_);
        // Set again after each batch while the log is above half the limit, which is what keeps
        // the passes back to back: checkpointLoop() clears it once per pass.
        catchUp_ = true;
    }
    checkpointWake_.notify_all();
    if (logBytes <= options_.walLimitBytes) return;
    // The passive checkpoints beside the writer never let the log start over under steady
    // writes: each commit appends frames before the last ones are copied, and some reader
    // always holds a snapshot in the log, so it only grows. RESTART holds the next commit
    // while it copies what is left, syncs the database and waits for the readers of old
    // frames, which are short reads; readers that start meanwhile read the database file and
    // are never held. The next commit then writes the log from its start, over the same file
    // (journal_size_limit cuts it back to the limit).
    const auto started = std::chrono::steady_clock::now();
    // Saved for the message below, since a successful restart sets walPages_ to zero first.
    const int frames = walPages_;
    // A passive pass under way ends first: it copies what this one would (one at a time).
    std::lock_guard turn(checkpointTurn_);
    // The batch's transaction has ended by now, as it must: SQLite refuses a checkpoint on a
    // connection that is itself inside a write transaction.
    const int rc = sqlite3_wal_checkpoint_v2(writer_->handle(), nullptr, SQLITE_CHECKPOINT_RESTART,
                                             nullptr, nullptr);
    // The hook reports again only when a commit writes frames. Without this reset, a following
    // batch whose writes were refused would find the old count and restart the log once more.
    if (rc == SQLITE_OK) walPages_ = 0;
    // SQLITE_BUSY: a reader outlasted the busy timeout, or another process checkpoints; the
    // next commit tries again.
    if (logCheckpoints_ && rc == SQLITE_OK)
        std::fprintf(
            stderr, "vantor-backend: log restarted at %d frames, writer held %.1f ms\n", frames,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count());
}

// Brings the file up to date from the version kept in user_version, which is 0 in a new file. The
// steps run in ascending order: a new file passes through all five, a file at version 3 gets just
// addRequestIds() and addGames(). Each step raises user_version inside its own transaction, so a
// process killed between two steps goes on with the next one at its following start. A new step
// needs a higher kSchemaVersion and a line at the end.
void SqliteStore::createSchema() {
    auto version = writer_->prepare("PRAGMA user_version");
    version.step();
    const std::int64_t current = version.integer(0);
    // Tested before anything is changed, so a newer database is left as it was found.
    if (current > kSchemaVersion)
        throw std::runtime_error("database " + options_.path + " has schema version " +
                                 std::to_string(current) + ", newer than this server");
    // One step per version, each in its own transaction, so a file of any older version
    // comes up to date.
    if (current < 1) createTables();
    if (current < 2) addFoldedDisplayNames();
    if (current < 3) rekeyDisplayNames();
    if (current < 4) addRequestIds();
    if (current < 5) addGames();
}

// The primary key allows one kept answer per player and request id, which is what once() looks up
// and replaces. The index on expires serves deleteExpiredRequestIds(). If a statement fails,
// exec() throws out of the constructor, and closing the connection rolls back the open
// transaction.
void SqliteStore::addRequestIds() {
    // Version 4: the kept answers of changes sent with a request id.
    writer_->exec(R"sql(
        BEGIN IMMEDIATE;
        CREATE TABLE IF NOT EXISTS request_ids(
            player_id TEXT NOT NULL,
            request_id TEXT NOT NULL,
            fingerprint TEXT NOT NULL,
            http_status INTEGER NOT NULL,
            body TEXT NOT NULL,
            expires INTEGER NOT NULL,
            PRIMARY KEY(player_id, request_id)
        ) WITHOUT ROWID;
        CREATE INDEX IF NOT EXISTS request_ids_expiry ON request_ids(expires);
        PRAGMA user_version = 4;
        COMMIT;
    )sql");
}

// The index on player and issue time serves the trimming in issueGame(), and the two on expires
// serve deleteExpiredGames(). The primary key of replays allows one replay per player and
// statistic, which the conflict clause in keepReplay() relies on.
void SqliteStore::addGames() {
    // Version 5: the games issued for verified statistics and the best replays.
    writer_->exec(R"sql(
        BEGIN IMMEDIATE;
        CREATE TABLE IF NOT EXISTS games(
            id TEXT PRIMARY KEY,
            player_id TEXT NOT NULL,
            mission INTEGER NOT NULL,
            level INTEGER NOT NULL,
            scoreselect INTEGER NOT NULL,
            seed INTEGER NOT NULL,
            issued INTEGER NOT NULL,
            expires INTEGER NOT NULL
        ) WITHOUT ROWID;
        CREATE INDEX IF NOT EXISTS games_by_player ON games(player_id, issued);
        CREATE INDEX IF NOT EXISTS games_expiry ON games(expires);
        CREATE TABLE IF NOT EXISTS replays(
            player_id TEXT NOT NULL,
            statistic TEXT NOT NULL,
            value INTEGER NOT NULL,
            replay TEXT NOT NULL,
            stored INTEGER NOT NULL,
            expires INTEGER NOT NULL,
            PRIMARY KEY(player_id, statistic)
        ) WITHOUT ROWID;
        CREATE INDEX IF NOT EXISTS replays_expiry ON replays(expires);
        PRAGMA user_version = 5;
        COMMIT;
    )sql");
}

// Some columns carry rules for other methods. NOCASE on email and username makes both the unique
// constraints and the look-ups ignore ASCII case. data_bytes is a running total that
// updatePlayerData() maintains. statistics_rank has the sort order of leaderboard(). The
// statistic_writes row must exist, because updateStatistics() updates it and never inserts it.
void SqliteStore::createTables() {
    writer_->exec(R"sql(
        BEGIN IMMEDIATE;
        CREATE TABLE players(
            id TEXT PRIMARY KEY,
            email TEXT NOT NULL UNIQUE COLLATE NOCASE,
            username TEXT UNIQUE COLLATE NOCASE,
            password_hash TEXT NOT NULL,
            display_name TEXT UNIQUE COLLATE NOCASE,
            created INTEGER NOT NULL,
            last_login INTEGER NOT NULL DEFAULT 0,
            data_version INTEGER NOT NULL DEFAULT 0,
            data_bytes INTEGER NOT NULL DEFAULT 0
        ) WITHOUT ROWID;
        CREATE TABLE sessions(
            digest TEXT PRIMARY KEY,
            player_id TEXT NOT NULL,
            expires INTEGER NOT NULL
        ) WITHOUT ROWID;
        CREATE INDEX sessions_expiry ON sessions(expires);
        CREATE TABLE player_data(
            player_id TEXT NOT NULL,
            key TEXT NOT NULL,
            value TEXT NOT NULL,
            public INTEGER NOT NULL,
            updated INTEGER NOT NULL,
            PRIMARY KEY(player_id, key)
        ) WITHOUT ROWID;
        CREATE TABLE statistics(
            player_id TEXT NOT NULL,
            name TEXT NOT NULL,
            value INTEGER NOT NULL,
            reached INTEGER NOT NULL,
            PRIMARY KEY(player_id, name)
        ) WITHOUT ROWID;
        CREATE INDEX statistics_rank ON statistics(name, value DESC, reached);
        CREATE TABLE balances(
            player_id TEXT NOT NULL,
            currency TEXT NOT NULL,
            amount INTEGER NOT NULL,
            PRIMARY KEY(player_id, currency)
        ) WITHOUT ROWID;
        CREATE TABLE items(
            instance_id TEXT PRIMARY KEY,
            player_id TEXT NOT NULL,
            item_id TEXT NOT NULL,
            item_class TEXT NOT NULL,
            catalog_version TEXT NOT NULL,
            display_name TEXT NOT NULL,
            unit_currency TEXT NOT NULL,
            unit_price INTEGER NOT NULL,
            remaining_uses INTEGER NOT NULL,
            purchased INTEGER NOT NULL
        ) WITHOUT ROWID;
        CREATE INDEX items_by_player ON items(player_id, item_id);
        CREATE TABLE counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
        INSERT INTO counters VALUES('statistic_writes', 0);
        PRAGMA user_version = 1;
        COMMIT;
    )sql");
}

// Keys are assigned before the index is made: names that share a key would make a unique index
// fail, and assignDisplayNameKeys() leaves the later ones NULL. SQLite lets any number of NULLs
// stand in a unique index.
void SqliteStore::addFoldedDisplayNames() {
    // Version 2: display names are unique by their key (foldedDisplayName), held by a unique
    // index on the key column.
    SqliteTransaction transaction(*writer_);
    writer_->exec("ALTER TABLE players ADD COLUMN display_name_folded TEXT");
    assignDisplayNameKeys();
    writer_->exec(
        "CREATE UNIQUE INDEX players_display_name_folded ON players(display_name_folded);"
        "PRAGMA user_version = 2;");
    transaction.commit();
}

// Unlike in the step before, the unique index already exists while the keys are rewritten, which
// is why they are cleared first.
void SqliteStore::rekeyDisplayNames() {
    // Version 3: the key also ignores compatibility forms, invisible characters and runs of
    // spaces, so names stored under the former key are keyed again.
    SqliteTransaction transaction(*writer_);
    // Without this, the new key of one row could equal the former key of a row not yet reached,
    // and the unique index would reject the update.
    writer_->exec("UPDATE players SET display_name_folded = NULL");
    assignDisplayNameKeys();
    writer_->exec("PRAGMA user_version = 3;");
    transaction.commit();
}

// Expects the key column to be NULL throughout and a transaction to be open, as both callers
// arrange. Of two players whose names fold to the same key, created at 100 and 200, the first gets
// the key and the second stays NULL.
void SqliteStore::assignDisplayNameKeys() {
    // Names that already collide under the key (taken when the key was weaker) keep their
    // name but no key; the first holder's key still bars everyone else from the name.
    std::vector<std::pair<std::string, std::string>> names;
    {
        // The rows are copied out and the SELECT is closed before the updates, because changing a
        // table while stepping through it leaves open which rows the SELECT still returns.
        // Ordering by id after created settles ties the same way on each run.
        auto rows = writer_->prepare(
            "SELECT id, display_name FROM players WHERE display_name IS NOT NULL "
            "ORDER BY created, id");
        while (rows.step())
            names.emplace_back(rows.text(0), rows.text(1));
    }
    std::unordered_set<std::string> seen;
    for (const auto& [playerId, name] : names) {
        std::string folded = foldedDisplayName(name);
        // insert() reports false in second when the key was already seen, so that row is passed
        // over and stays NULL.
        if (!seen.insert(folded).second) continue;
        writer_->prepare("UPDATE players SET display_name_folded = ? WHERE id = ?")
            .bindAll(folded, playerId)
            .run();
    }
}

// Reports the first obstacle in the order e-mail, user name, display name. The lambda may fill
// result by reference because write() returns only after it has run. A refusal returns false, so
// neither a player row nor a balance remains.
CreateAccountResult SqliteStore::createAccount(const NewAccount& account) {
    CreateAccountResult result = CreateAccountResult::Created;
    write([&](SqliteConnection& db, WriteEffects&) {
        // The query is local to the lambda, so it is reset on return even though only its first
        // row was asked for. The comparison uses the column's NOCASE collation and thus agrees
        // with the unique constraint.
        auto taken = [&](const char* sql, const std::string& value) {
            auto query = db.prepare(sql);
            query.bindAll(value);
            return query.step();
        };
        if (taken("SELECT 1 FROM players WHERE email = ?", account.email))
            result = CreateAccountResult::EmailTaken;
        else if (!account.username.empty() &&
                 taken("SELECT 1 FROM players WHERE username = ?", account.username))
            result = CreateAccountResult::UsernameTaken;
        if (result != CreateAccountResult::Created) return false;
        {
            // Here bindAll() fills the first two places and the rest are bound by number, since
            // username and the two name columns may be NULL. An absent name has to be NULL, not
            // empty: a second empty string would break the unique constraint, a second NULL does
            // not.
            auto insert = db.prepare(
                "INSERT INTO players(id, email, username, password_hash, display_name, "
                "display_name_folded, created) VALUES(?, ?, ?, ?, ?, ?, ?)");
            insert.bindAll(account.playerId, account.email);
            if (account.username.empty())
                insert.bindNull(3);
            else
                insert.bind(3, account.username);
            insert.bind(4, account.passwordHash);
            if (account.displayName.empty()) {
                insert.bindNull(5);
                insert.bindNull(6);
            } else {
                insert.bind(5, account.displayName);
                // The folded key is stored beside the name in the same statement, as
                // setDisplayName() does, so the two columns always change together.
                insert.bind(6, foldedDisplayName(account.displayName));
            }
            insert.bind(7, account.created);
            // E-mail and user name were free above, so a broken constraint is the name's.
            if (!insert.runUnlessConstraint()) {
                result = CreateAccountResult::DisplayNameTaken;
                return false;
            }
        }
        // Part of the same savepoint as the player row, so an account never becomes visible
        // without its starting balances.
        for (const auto& [currency, amount] : account.initialBalances)
            db.prepare("INSERT INTO balances VALUES(?, ?, ?)")
                .bindAll(account.playerId, currency, std::int64_t{amount})
                .run();
        return true;
    });
    return result;
}

// The column's collation makes the match ignore ASCII case, so an address typed with other
// capitals finds the same account.
std::optional<AccountLogin> SqliteStore::findAccountByEmail(const std::string& email) {
    Reader reader(*this);
    auto query = reader->prepare("SELECT id, password_hash FROM players WHERE email = ?");
    query.bindAll(email);
    if (!query.step()) return std::nullopt;
    return AccountLogin{query.text(0), query.text(1)};
}

bool SqliteStore::playerExists(const std::string& playerId) {
    Reader reader(*this);
    auto query = reader->prepare("SELECT 1 FROM players WHERE id = ?");
    query.bindAll(playerId);
    return query.step();
}

// Returns the time of the login before this one, or 0 when there was none. Reading and replacing
// last_login in one write means that two logins at the same moment each return a different
// previous time, in the order the writer took them.
TimeMs SqliteStore::startSession(const std::string& ticketDigest, const std::string& playerId,
                                 TimeMs now, TimeMs expires) {
    TimeMs previous = 0;
    write([&](SqliteConnection& db, WriteEffects&) {
        {
            // The block resets the SELECT before the same row is updated.
            auto query = db.prepare("SELECT last_login FROM players WHERE id = ?");
            query.bindAll(playerId);
            if (query.step()) previous = query.integer(0);
        }
        db.prepare("UPDATE players SET last_login = ? WHERE id = ?").bindAll(now, playerId).run();
        db.prepare("INSERT INTO sessions VALUES(?, ?, ?)")
            .bindAll(ticketDigest, playerId, expires)
            .run();
        return true;
    });
    return previous;
}

// Uses the exact opposite of the condition in findSession(), so no session that can still be found
// is deleted.
void SqliteStore::deleteExpiredSessions(TimeMs now) {
    write([&](SqliteConnection& db, WriteEffects&) {
        db.prepare("DELETE FROM sessions WHERE expires <= ?").bindAll(now).run();
        return true;
    });
}

// The expiry moment itself no longer counts: a session with expires 5000 is found at 4999 and not
// at 5000, whether or not deleteExpiredSessions() has removed the row yet.
std::optional<Session> SqliteStore::findSession(const std::string& ticketDigest, TimeMs now) {
    Reader reader(*this);
    auto query =
        reader->prepare("SELECT player_id, expires FROM sessions WHERE digest = ? AND expires > ?");
    query.bindAll(ticketDigest, now);
    if (!query.step()) return std::nullopt;
    return Session{query.text(0), query.integer(1)};
}

// A player without a display name has NULL in the column and gets an empty string here; last_login
// is 0 until the first startSession().
std::optional<Profile> SqliteStore::profile(const std::string& playerId) {
    Reader reader(*this);
    auto query = reader->prepare(
        "SELECT coalesce(display_name, ''), created, last_login FROM players WHERE id = ?");
    query.bindAll(playerId);
    if (!query.step()) return std::nullopt;
    return Profile{playerId, query.text(0), query.integer(1), query.integer(2)};
}

// Returns false when another player holds the name. A player may change the spelling of their own
// name, since a unique index does not count the row being updated against itself.
bool SqliteStore::setDisplayName(const std::string& playerId, const std::string& name) {
    bool free = true;
    const std::string folded = foldedDisplayName(name);
    write([&](SqliteConnection& db, WriteEffects& effects) {
        // The unique index on the folded name decides; no look-up first.
        free =
            db.prepare("UPDATE players SET display_name = ?, display_name_folded = ? WHERE id = ?")
                .bindAll(name, folded, playerId)
                .runUnlessConstraint();
        // Leaderboard pages carry display names.
        effects.statistics = free;
        // The same flag tells the caller about success and write() whether to keep the savepoint.
        return free;
    });
    return free;
}

// Answers from memory without touching the database. An empty result means that the version is not
// cached, not that the player is unknown.
std::optional<std::uint32_t> SqliteStore::knownPlayerDataVersion(const std::string& playerId) {
    std::lock_guard lock(versionsMutex_);
    auto found = dataVersions_.find(playerId);
    if (found == dataVersions_.end()) return std::nullopt;
    return found->second;
}

// Looks in the cache first and reads players.data_version on a miss. The mutex is not held during
// the read, since commitBatch() needs it to publish versions and would have to wait for the disk.
// An unknown player gets version 0.
std::uint32_t SqliteStore::playerDataVersion(const std::string& playerId) {
    {
        std::lock_guard lock(versionsMutex_);
        auto found = dataVersions_.find(playerId);
        if (found != dataVersions_.end()) return found->second;
    }
    std::uint32_t version = 0;
    {
        Reader reader(*this);
        auto query = reader->prepare("SELECT data_version FROM players WHERE id = ?");
        query.bindAll(playerId);
        if (query.step()) version = static_cast<std::uint32_t>(query.integer(0));
    }
    std::lock_guard lock(versionsMutex_);
    // The whole map is dropped rather than single entries; what is missing afterwards is read from
    // the database again on the next request.
    if (dataVersions_.size() > kMaxCachedVersions) dataVersions_.clear();
    // A commit may have raised it meanwhile; versions only grow.
    auto [entry, created] = dataVersions_.try_emplace(playerId, version);
    // For example, the query returned 7 and a commit then published 8: the entry stays 8, and 8 is
    // returned.
    if (!created) entry->second = std::max(entry->second, version);
    return entry->second;
}

// An unknown player yields version 0 and no records. If a query throws, the open transaction is
// ended by the destructor of Reader.
PlayerData SqliteStore::playerData(const std::string& playerId) {
    Reader reader(*this);
    // One read transaction so the version matches the rows.
    reader->prepare("BEGIN").run();
    PlayerData data;
    {
        // In WAL mode a plain BEGIN takes its snapshot at the first read, which is this one, and
        // the row query below sees the same snapshot. The inner block resets both statements
        // before the COMMIT, because an unfinished SELECT would keep the snapshot open.
        auto version = reader->prepare("SELECT data_version FROM players WHERE id = ?");
        version.bindAll(playerId);
        if (version.step()) data.version = static_cast<std::uint32_t>(version.integer(0));
        auto rows = reader->prepare(
            "SELECT key, value, public, updated FROM player_data WHERE player_id = ?");
        rows.bindAll(playerId);
        while (rows.step())
            data.records.emplace(rows.text(0),
                                 DataRecord{rows.text(1), rows.integer(2) != 0, rows.integer(3)});
    }
    reader->prepare("COMMIT").run();
    return data;
}

// Applies the entries of one change together or not at all. An entry with a value is written, one
// without is removed. The returned version is the new one after a change, and the one before it
// when nothing differed or the total became too large.
DataChangeResult SqliteStore::updatePlayerData(const std::string& playerId,
                                               const DataChange& change) {
    DataChangeResult result;
    write([&](SqliteConnection& db, WriteEffects& effects) {
        std::int64_t bytes = 0;
        {
            auto query = db.prepare("SELECT data_bytes, data_version FROM players WHERE id = ?");
            query.bindAll(playerId);
            if (query.step()) {
                // data_bytes holds the summed byte lengths of the player's keys and values, so the
                // size check needs no scan over the records.
                bytes = query.integer(0);
                result.version = static_cast<std::uint32_t>(query.integer(1));
            }
        }
        bool changed = false;
        for (const auto& [key, value] : change.set) {
            {
                // The database compares the value itself, so a large stored text is not copied out
                // just to be compared. The cast to BLOB makes length() count bytes; on text it
                // counts characters. The block resets this SELECT before its row is replaced or
                // deleted.
                auto old = db.prepare(
                    "SELECT length(CAST(value AS BLOB)), value = ? AND public = ? "
                    "FROM player_data WHERE player_id = ? AND key = ?");
                // For a removal the empty string merely fills the parameter; the condition below
                // then looks only at whether a row was found.
                old.bindAll(value.value_or(std::string()), change.isPublic ? 1 : 0, playerId, key);
                const bool present = old.step();
                // Writing what is stored, or removing what is not there, changes nothing.
                if (value ? present && old.integer(1) != 0 : !present) continue;
                // Takes the old record out of the total, and the insert below adds the new one.
                // With a total of 100, a 3-byte key and a value going from 10 to 25 bytes, this
                // gives 100 - 13 + 28 = 115.
                if (present) bytes -= static_cast<std::int64_t>(key.size()) + old.integer(0);
            }
            changed = true;
            if (value) {
                db.prepare("INSERT OR REPLACE INTO player_data VALUES(?, ?, ?, ?, ?)")
                    .bindAll(playerId, key, *value, change.isPublic ? 1 : 0, change.now)
                    .run();
                bytes += static_cast<std::int64_t>(key.size() + value->size());
            } else {
                db.prepare("DELETE FROM player_data WHERE player_id = ? AND key = ?")
                    .bindAll(playerId, key)
                    .run();
            }
        }
        if (!changed) return false;  // the version stays as it is
        // Judged after the whole loop, so what counts is the net result and not the order of the
        // entries. With a limit of 1000 and a total of 990, removing 50 bytes and adding 60 gives
        // exactly 1000 and is accepted. Returning false undoes the entries already written.
        if (bytes > static_cast<std::int64_t>(change.maxTotalBytes)) {
            result.tooLarge = true;
            return false;
        }
        // With RETURNING, SQLite makes the change during the first step, so one step is enough.
        // The statement is reset when the lambda ends, before the savepoint is released.
        auto update = db.prepare(
            "UPDATE players SET data_version = data_version + 1, data_bytes = ? WHERE id = ? "
            "RETURNING data_version");
        update.bindAll(bytes, playerId);
        if (update.step()) result.version = static_cast<std::uint32_t>(update.integer(0));
        // Only noted here; commitBatch() puts it into the cache after the commit. Publishing it
        // now would announce a version that a failed commit takes back.
        effects.dataVersions.emplace_back(playerId, result.version);
        return true;
    });
    return result;
}

std::vector<StatisticRecord> SqliteStore::statistics(const std::string& playerId) {
    Reader reader(*this);
    auto query =
        reader->prepare("SELECT name, value FROM statistics WHERE player_id = ? ORDER BY name");
    query.bindAll(playerId);
    std::vector<StatisticRecord> result;
    while (query.step())
        result.push_back({query.text(0), static_cast<std::int32_t>(query.integer(1))});
    return result;
}

// The writes are applied in the given order, so a second write to the same name builds on the
// first. A statistic without a stored value takes the written value as it is, whatever its
// aggregation.
void SqliteStore::updateStatistics(const std::string& playerId,
                                   const std::vector<StatisticWrite>& writes, TimeMs) {
    write([&](SqliteConnection& db, WriteEffects& effects) {
        for (const auto& write : writes) {
            std::optional<std::int64_t> old;
            {
                auto query =
                    db.prepare("SELECT value FROM statistics WHERE player_id = ? AND name = ?");
                query.bindAll(playerId, write.name);
                if (query.step()) old = query.integer(0);
            }
            std::int64_t value = write.value;
            if (old) {
                switch (write.aggregation) {
                    case Aggregation::Last:
                        break;
                    case Aggregation::Max:
                        // With 50 stored and 40 written, Max gives 50, which equals the old value
                        // and ends in the skip below; Min would give 40 and Sum 90.
                        value = std::max(*old, value);
                        break;
                    case Aggregation::Min:
                        value = std::min(*old, value);
                        break;
                    case Aggregation::Sum:
                        // Both operands are 64 bits wide, so the sum of two int32 values cannot
                        // overflow before it is brought back into range.
                        value = clampToInt32(*old + value);
                        break;
                }
                // Skipping also leaves effects.statistics unset, so sending the same score again
                // does not make cached leaderboard pages stale.
                if (value == *old) continue;  // keeps its place among equal values
            }
            // The order of reaching a value breaks ties; a counter, not the clock, so two
            // writes in the same millisecond still have an order.
            std::int64_t order = 0;
            {
                // The counter moves inside the same savepoint as the statistic, so a number given
                // back by a rollback was never stored with a value. The transaction holds SQLite's
                // write lock, so no other process can draw the same number.
                auto counter = db.prepare(
                    "UPDATE counters SET value = value + 1 WHERE name = 'statistic_writes' "
                    "RETURNING value");
                if (counter.step()) order = counter.integer(0);
            }
            db.prepare("INSERT OR REPLACE INTO statistics VALUES(?, ?, ?, ?)")
                .bindAll(playerId, write.name, value, order)
                .run();
            effects.statistics = true;
        }
        return true;
    });
}

// A counter in memory that commitBatch() raises once per batch in which a statistic or a display
// name changed. Whoever caches a page must read it before querying the rows.
std::uint64_t SqliteStore::statisticsVersion() {
    return statisticsVersion_.load();
}

// Among equal values the one reached first ranks higher. Positions count from zero over the whole
// board, so with start 20 the first row returned has position 20. OFFSET steps over the rows
// before it, so deep pages cost more than the first.
std::vector<LeaderboardRow> SqliteStore::leaderboard(const std::string& statistic,
                                                     std::int32_t start, std::int32_t count) {
    Reader reader(*this);
    // The LEFT JOIN keeps a statistic whose player row or display name is absent and returns an
    // empty name for it; an inner join would drop the first kind and shift the positions after it.
    auto query = reader->prepare(
        "SELECT s.player_id, coalesce(p.display_name, ''), s.value FROM statistics s "
        "LEFT JOIN players p ON p.id = s.player_id WHERE s.name = ? "
        "ORDER BY s.value DESC, s.reached ASC LIMIT ? OFFSET ?");
    query.bindAll(statistic, std::int64_t{count}, std::int64_t{start});
    std::vector<LeaderboardRow> rows;
    std::int32_t position = start;
    while (query.step())
        rows.push_back({query.text(0), query.text(1), static_cast<std::int32_t>(query.integer(2)),
                        position++});
    return rows;
}

// Items and balances are read in one transaction, so a purchase committed between the two queries
// cannot show its price as paid and its item as absent. The inner block ends both statements
// before the COMMIT.
Inventory SqliteStore::inventory(const std::string& playerId) {
    Reader reader(*this);
    reader->prepare("BEGIN").run();
    Inventory result;
    {
        auto items = reader->prepare(
            "SELECT instance_id, item_id, item_class, catalog_version, display_name, "
            "unit_currency, unit_price, remaining_uses, purchased FROM items "
            "WHERE player_id = ? ORDER BY purchased, instance_id");
        items.bindAll(playerId);
        while (items.step())
            result.items.push_back({items.text(0), items.text(1), items.text(2), items.text(3),
                                    items.text(4), items.text(5),
                                    static_cast<std::int32_t>(items.integer(6)),
                                    static_cast<std::int32_t>(items.integer(7)), items.integer(8)});
        auto balances =
            reader->prepare("SELECT currency, amount FROM balances WHERE player_id = ?");
        balances.bindAll(playerId);
        while (balances.step())
            result.balances[balances.text(0)] = static_cast<std::int32_t>(balances.integer(1));
    }
    reader->prepare("COMMIT").run();
    return result;
}

// Checks the balance, deducts the price and grants the item in one write. If granting fails, the
// deduction is rolled back with it. When the funds are too low, insufficientFunds is set and the
// rest of the result keeps its defaults.
PurchaseResult SqliteStore::purchase(const std::string& playerId, const PurchaseOrder& order) {
    PurchaseResult result;
    write([&](SqliteConnection& db, WriteEffects&) {
        std::int64_t balance = 0;
        {
            auto query =
                db.prepare("SELECT amount FROM balances WHERE player_id = ? AND currency = ?");
            query.bindAll(playerId, order.currency);
            if (query.step()) balance = query.integer(0);
        }
        // A currency without a row counts as 0. Another purchase cannot spend the same balance
        // between this test and the update, because the batch took the write lock when it began.
        if (balance < order.price) {
            result.insufficientFunds = true;
            return false;
        }
        db.prepare("INSERT OR REPLACE INTO balances VALUES(?, ?, ?)")
            .bindAll(playerId, order.currency, balance - order.price)
            .run();

        // Filled in as for a new item first; when the uses go onto an instance already held, its
        // id, uses and purchase time are replaced below.
        ItemInstance instance{order.newInstanceId,  order.itemId,      order.itemClass,
                              order.catalogVersion, order.displayName, order.currency,
                              order.price,          order.uses,        order.now};
        bool stacked = false;
        // An order with zero uses skips the look-up and so always gets a row of its own.
        if (order.uses > 0) {
            // A consumable collects its uses on the one instance the player already holds.
            auto existing = db.prepare(
                "SELECT instance_id, remaining_uses, purchased FROM items "
                "WHERE player_id = ? AND item_id = ? AND remaining_uses > 0 "
                "ORDER BY purchased LIMIT 1");
            existing.bindAll(playerId, order.itemId);
            if (existing.step()) {
                instance.instanceId = existing.text(0);
                // With 3 uses left and 5 bought, the instance goes to 8. It keeps its id and its
                // first purchase time, so references to it and its place in the inventory stay
                // valid.
                instance.remainingUses = clampToInt32(existing.integer(1) + order.uses);
                instance.purchased = existing.integer(2);
                stacked = true;
            }
        }
        if (stacked) {
            db.prepare(
                  "UPDATE items SET remaining_uses = ?, unit_currency = ?, unit_price = ? "
                  "WHERE instance_id = ?")
                .bindAll(std::int64_t{instance.remainingUses}, order.currency,
                         std::int64_t{order.price}, instance.instanceId)
                .run();
        } else {
            db.prepare("INSERT INTO items VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .bindAll(instance.instanceId, playerId, order.itemId, order.itemClass,
                         order.catalogVersion, order.displayName, order.currency,
                         std::int64_t{order.price}, std::int64_t{order.uses}, order.now)
                .run();
        }
        result.instance = instance;
        return true;
    });
    return result;
}

// An instance that belongs to another player is reported as NotFound, the same as one that does
// not exist. Asking for more than is left takes nothing and returns the number still there.
ConsumeResult SqliteStore::consume(const std::string& playerId, const std::string& instanceId,
                                   std::int32_t count) {
    ConsumeResult result;
    write([&](SqliteConnection& db, WriteEffects&) {
        std::int64_t remaining = 0;
        {
            auto query = db.prepare(
                "SELECT remaining_uses FROM items WHERE instance_id = ? AND player_id = ?");
            query.bindAll(instanceId, playerId);
            if (!query.step()) {
                result = {ConsumeStatus::NotFound, 0};
                return false;
            }
            remaining = query.integer(0);
        }
        if (remaining < count) {
            result = {ConsumeStatus::NoRemainingUses, static_cast<std::int32_t>(remaining)};
            return false;
        }
        remaining -= count;
        // With 5 uses left, consuming 2 stores 3, while consuming 5 deletes the row, and a further
        // call with this instance id returns NotFound.
        if (remaining == 0)
            db.prepare("DELETE FROM items WHERE instance_id = ?").bindAll(instanceId).run();
        else
            db.prepare("UPDATE items SET remaining_uses = ? WHERE instance_id = ?")
                .bindAll(remaining, instanceId)
                .run();
        result = {ConsumeStatus::Consumed, static_cast<std::int32_t>(remaining)};
        return true;
    });
    return result;
}

// Returns the new balance and the change that really took place. The two can differ from the
// request: with 2147483600 stored and a delta of 100, the balance stops at 2147483647 and the
// reported change is 47.
BalanceChange SqliteStore::changeBalance(const std::string& playerId, const std::string& currency,
                                         std::int64_t delta) {
    BalanceChange result;
    write([&](SqliteConnection& db, WriteEffects&) {
        std::int64_t balance = 0;
        {
            auto query =
                db.prepare("SELECT amount FROM balances WHERE player_id = ? AND currency = ?");
            query.bindAll(playerId, currency);
            if (query.step()) balance = query.integer(0);
        }
        const std::int32_t updated = clampToInt32(balance + delta);
        db.prepare("INSERT OR REPLACE INTO balances VALUES(?, ?, ?)")
            .bindAll(playerId, currency, std::int64_t{updated})
            .run();
        result = {updated, static_cast<std::int32_t>(updated - balance)};
        return true;
    });
    return result;
}

namespace {

// The store whose grouped job runs on this thread right now, inside its open batch.
thread_local SqliteStore* inlineWriterOf = nullptr;

}  // namespace

// Makes a change take effect once per request id. A first call runs apply() and keeps its answer;
// a repeat with the same fingerprint gets that answer back without running it; the same id with
// another fingerprint is reported as Reused and changes nothing. Reading methods called inside
// apply() use other connections and do not see the writes of the batch still open.
OnceResult SqliteStore::once(const RequestIdKey& key, const std::function<StoredAnswer()>& apply) {
    OnceResult result;
    write([&](SqliteConnection& db, WriteEffects& effects) {
        {
            // An expired answer is not matched, so its id counts as new even before
            // deleteExpiredRequestIds() has run.
            auto kept = db.prepare(
                "SELECT fingerprint, http_status, body FROM request_ids "
                "WHERE player_id = ? AND request_id = ? AND expires > ?");
            kept.bindAll(key.playerId, key.requestId, key.now);
            if (kept.step()) {
                result.status =
                    kept.text(0) == key.fingerprint ? OnceStatus::Repeated : OnceStatus::Reused;
                if (result.status == OnceStatus::Repeated)
                    result.answer = {static_cast<int>(kept.integer(1)), kept.text(2)};
                return false;
            }
        }
        // The request's own writes join this one's savepoint, on this writer, so they and the
        // answer below commit together or not at all.
        SqliteStore* const outerWriter = inlineWriterOf;
        // Effects of the inner writes are gathered in this write's own effects and reach the batch
        // only if this write is kept. The former values are saved because once() may itself be
        // called from a grouped job, which has set both already.
        WriteEffects* const outerEffects = batchEffects_;
        // This mark sends the write() calls made by apply() to writeInBatch(). Queued instead,
        // they would wait for the writer thread, which is this one, and never finish.
        inlineWriterOf = this;
        batchEffects_ = &effects;
        try {
            result.answer = apply();
        } catch (...) {
            // Must be restored before the exception leaves, since batchEffects_ points at an
            // object that ends with this write. The exception then rolls back the savepoint and no
            // answer is kept, so the same request id can be tried again.
            inlineWriterOf = outerWriter;
            batchEffects_ = outerEffects;
            throw;
        }
        inlineWriterOf = outerWriter;
        batchEffects_ = outerEffects;
        // Whatever apply() returned is kept, an answer with an error status too. REPLACE is for
        // the expired row that the look-up above passed over and that may still hold the primary
        // key.
        db.prepare("INSERT OR REPLACE INTO request_ids VALUES(?, ?, ?, ?, ?, ?)")
            .bindAll(key.playerId, key.requestId, key.fingerprint,
                     std::int64_t{result.answer.httpStatus}, result.answer.body, key.expires)
            .run();
        result.status = OnceStatus::Applied;
        return true;
    });
    return result;
}

void SqliteStore::deleteExpiredRequestIds(TimeMs now) {
    write([&](SqliteConnection& db, WriteEffects&) {
        db.prepare("DELETE FROM request_ids WHERE expires <= ?").bindAll(now).run();
        return true;
    });
}

// Stores the game and trims the player's others to openPerPlayer in the same write. With a limit
// of 3, games issued at 10, 20 and 30 and a new one at 40, the game from 10 goes. A limit of 0
// acts like 1; subtracting from it would wrap, and SQLite reads a negative LIMIT as no limit.
void SqliteStore::issueGame(const IssuedGame& game, std::size_t openPerPlayer) {
    write([&](SqliteConnection& db, WriteEffects&) {
        db.prepare("INSERT INTO games VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
            .bindAll(game.gameId, game.playerId, std::int64_t{game.mission},
                     std::int64_t{game.level}, std::int64_t{game.scoreselect},
                     std::int64_t{game.seed}, game.issued, game.expires)
            .run();
        // The new game stays; of the others, the newest (by issue time) fill the rest.
        db.prepare(
              "DELETE FROM games WHERE player_id = ?1 AND id <> ?2 AND id NOT IN (SELECT id "
              "FROM games WHERE player_id = ?1 AND id <> ?2 ORDER BY issued DESC, id DESC "
              "LIMIT ?3)")
            .bindAll(game.playerId, game.gameId,
                     static_cast<std::int64_t>(openPerPlayer > 0 ? openPerPlayer - 1 : 0))
            .run();
        return true;
    });
}

// Does not look at the expiry: a game past its time is returned until deleteExpiredGames() removes
// it, with expires in the result for the caller to compare.
std::optional<IssuedGame> SqliteStore::issuedGame(const std::string& gameId) {
    Reader reader(*this);
    auto query = reader->prepare(
        "SELECT player_id, mission, level, scoreselect, seed, issued, expires FROM games "
        "WHERE id = ?");
    query.bindAll(gameId);
    if (!query.step()) return std::nullopt;
    return IssuedGame{gameId,
                      query.text(0),
                      static_cast<std::int32_t>(query.integer(1)),
                      static_cast<std::int32_t>(query.integer(2)),
                      static_cast<std::int32_t>(query.integer(3)),
                      static_cast<std::uint32_t>(query.integer(4)),
                      query.integer(5),
                      query.integer(6)};
}

// Keeps one replay per player and statistic. Against a stored value of 500, a new 600 replaces it,
// while 500 or 400 is dropped without an error, unless the stored replay had expired by the time
// the new one was stored.
void SqliteStore::keepReplay(const std::string& playerId, const std::string& statistic,
                             const StoredReplay& replay) {
    write([&](SqliteConnection& db, WriteEffects&) {
        db.prepare(
              "INSERT INTO replays VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
              "ON CONFLICT(player_id, statistic) DO UPDATE SET value = excluded.value, "
              "replay = excluded.replay, stored = excluded.stored, expires = excluded.expires "
              "WHERE replays.value < excluded.value OR replays.expires <= excluded.stored")
            .bindAll(playerId, statistic, std::int64_t{replay.value}, replay.replay, replay.stored,
                     replay.expires)
            .run();
        return true;
    });
}

// An expired replay is treated as absent even while its row remains.
std::optional<StoredReplay> SqliteStore::replay(const std::string& playerId,
                                                const std::string& statistic, TimeMs now) {
    Reader reader(*this);
    auto query = reader->prepare(
        "SELECT value, replay, stored, expires FROM replays WHERE player_id = ? AND "
        "statistic = ? AND expires > ?");
    query.bindAll(playerId, statistic, now);
    if (!query.step()) return std::nullopt;
    return StoredReplay{static_cast<std::int32_t>(query.integer(0)), query.text(1),
                        query.integer(2), query.integer(3)};
}

void SqliteStore::deleteExpiredGames(TimeMs now) {
    write([&](SqliteConnection& db, WriteEffects&) {
        db.prepare("DELETE FROM games WHERE expires <= ?").bindAll(now).run();
        db.prepare("DELETE FROM replays WHERE expires <= ?").bindAll(now).run();
        return true;
    });
}

// Hands the work to the writer thread and waits for its commit. The queue holds a pointer to
// pending on this stack frame, so the function must not return before commitBatch() has answered;
// blocking on the future ensures that. A refusal is no error here: the call returns normally and
// the method's captured result tells what happened.
void SqliteStore::write(const WriteWork& work) {
    // On the writer thread, inside a grouped job or once(), waiting for the queue would mean
    // waiting for itself. The work runs at once instead and is durable only when the surrounding
    // batch commits.
    if (inlineWriterOf == this) return writeInBatch(work);
    PendingWrite pending{work, {}};
    auto done = pending.done.get_future();
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back({&pending, {}});
    }
    queueWake_.notify_one();
    done.get();  // rethrows what the work or the commit threw
}

// Runs one write inside the transaction that commitBatch() has open. Savepoints of the same name
// may nest, as under once(): SQLite takes the innermost. ROLLBACK TO undoes the changes but leaves
// the savepoint in place, so a RELEASE has to follow in each case.
void SqliteStore::writeInBatch(const WriteWork& work) {
    writer_->prepare("SAVEPOINT one_write").run();
    WriteEffects own;
    bool keep = false;
    try {
        keep = work(*writer_, own);
    } catch (...) {
        writer_->prepare("ROLLBACK TO one_write").run();
        writer_->prepare("RELEASE one_write").run();
        throw;
    }
    if (!keep) writer_->prepare("ROLLBACK TO one_write").run();
    writer_->prepare("RELEASE one_write").run();
    // Merged into whatever collects effects at this level, either the batch or an enclosing
    // once(). Undone work adds nothing.
    if (keep) batchEffects_->merge(own);
}

// Queues a job without waiting for it; its done callback is called after the commit. On false the
// job has not been moved from, so the caller still owns it and has to deal with it.
bool SqliteStore::submitGroupedWrite(GroupedWriteJob&& job) {
    {
        std::lock_guard lock(queueMutex_);
        // The limit applies to this path because its callers do not wait and could queue without
        // end. In write() each waiting thread adds one entry at most.
        if (writerStopping_ || queue_.size() >= kMaxQueuedGroupedWrites) return false;
        queue_.push_back({nullptr, std::move(job)});
    }
    queueWake_.notify_one();
    return true;
}

// Waits until nothing is queued and no batch is in progress. Writes queued during the wait prolong
// it. Called from a job on the writer thread it would never return, since writerBusy_ stays true
// until that job's batch has ended.
void SqliteStore::flushWrites() {
    std::unique_lock lock(queueMutex_);
    writerIdle_.wait(lock, [this] { return queue_.empty() && !writerBusy_; });
}

// Takes what has gathered in the queue, commits it as one batch and repeats. While one batch
// commits, the next gathers, so batches grow with the load without any added delay.
void SqliteStore::writerLoop() {
    std::vector<QueuedWrite> batch;
    for (;;) {
        {
            std::unique_lock lock(queueMutex_);
            writerBusy_ = false;
            writerIdle_.notify_all();
            // A stop ends the wait as well, but the loop goes on taking batches until the queue is
            // empty.
            queueWake_.wait(lock, [this] { return writerStopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left to write
            // Bounded, so one commit adds a bounded amount to the log.
            if (queue_.size() <= kMaxBatch) {
                // batch was cleared, so the swap leaves the queue empty and passes the allocated
                // memory back and forth.
                batch.swap(queue_);
            } else {
                // The oldest entries go first and the rest keep their order for the next round, so
                // writes are applied in the order they were queued.
                batch.assign(std::make_move_iterator(queue_.begin()),
                             std::make_move_iterator(queue_.begin() + kMaxBatch));
                queue_.erase(queue_.begin(), queue_.begin() + kMaxBatch);
            }
            // Set before the mutex is released; otherwise flushWrites() could see an empty queue
            // while the batch taken from it is still uncommitted.
            writerBusy_ = true;
        }
        commitBatch(batch);
        batch.clear();
        // Comes after the batch has been answered, so a restart of the log delays the writes that
        // follow and not the callers of this batch.
        boundWriteAheadLog();
    }
}

// Works in three phases: run the batch in one transaction, publish its effects in memory, then
// answer the callers. An error of one entry goes to that entry alone. An error of the transaction
// itself, such as a failed COMMIT, means that nothing was stored and goes to the whole batch.
void SqliteStore::commitBatch(std::vector<QueuedWrite>& batch) {
    // Every write waiting at this moment goes into one transaction: one commit (and one
    // fsync with --sync-full) for the lot. Each runs in its own savepoint, so a write that
    // refuses (insufficient funds) or fails leaves the others intact. A grouped job runs its
    // whole call here, its writes going the same way through writeInBatch().
    std::vector<std::exception_ptr> errors(batch.size());
    WriteEffects effects;
    std::exception_ptr batchError;
    try {
        SqliteTransaction transaction(*writer_);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // An entry without a pending write is a grouped job from submitGroupedWrite().
            if (!batch[i].pending) {
                // A job gets no savepoint of its own. Each write it makes has one and merges its
                // effects straight into those of the batch.
                batchEffects_ = &effects;
                inlineWriterOf = this;
                try {
                    batch[i].job.run();
                } catch (...) {
                    // Writes the job had completed before it threw stay in the batch. A job that
                    // needs its writes to stand or fall together has to make them inside once().
                    errors[i] = std::current_exception();
                }
                // The mark holds only while the job runs: later entries of the batch start without
                // it, and so does the done callback, which runs after the transaction has ended.
                inlineWriterOf = nullptr;
                continue;
            }
            writer_->prepare("SAVEPOINT one_write").run();
            WriteEffects own;
            bool keep = false;
            try {
                keep = batch[i].pending->work(*writer_, own);
            } catch (...) {
                errors[i] = std::current_exception();
            }
            // keep is still false after an exception, so a refusal and a failure are undone by the
            // same line.
            if (!keep) writer_->prepare("ROLLBACK TO one_write").run();
            writer_->prepare("RELEASE one_write").run();
            if (keep) effects.merge(own);
        }
        // If this throws, the transaction still counts as open and its destructor rolls it back
        // before the handler below records the error.
        transaction.commit();
    } catch (...) {
        batchError = std::current_exception();
    }
    if (!batchError) {
        // Caches learn of a write only once it is durable.
        std::lock_guard lock(versionsMutex_);
        // A player can occur several times in one batch, and a reader may have cached a version
        // already; taking the larger one makes the order irrelevant. An entry created here starts
        // at 0.
        for (const auto& [player, version] : effects.dataVersions) {
            auto& cached = dataVersions_[player];
            cached = std::max(cached, version);
        }
        if (effects.statistics) ++statisticsVersion_;
    }
    // Answers come after the caches are updated, so a caller whose update has returned already
    // finds the new version in knownPlayerDataVersion().
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!batch[i].pending) {
            // The batch's error takes precedence over the job's own, since nothing was stored in
            // that case. A null pointer tells the callback that the job ran and the commit
            // succeeded.
            batch[i].job.done(batchError ? batchError : errors[i]);
        } else if (batchError) {
            batch[i].pending->done.set_exception(batchError);
        } else if (errors[i]) {
            batch[i].pending->done.set_exception(errors[i]);
        } else {
            batch[i].pending->done.set_value();
        }
    }
}

}  // namespace vantor::backend
