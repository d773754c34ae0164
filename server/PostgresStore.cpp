/*
 * Keeps accounts, sessions, player data, statistics, balances, items, games and replays in
 * PostgreSQL, and brings the schema up to date while the store is being constructed. Database work
 * is written as a lambda handed to withConnection, which lends it a pooled connection and runs it
 * again from the start after a retryable error. Where a new value is computed from a stored one,
 * the player's row in players is locked first, so processes sharing the database take turns per
 * player. once keeps its transaction open and points a thread-local at that connection, so store
 * calls made by its callback on the same thread go through it. Expiring rows are filtered out when
 * read, and the deleteExpired methods only remove what the reads already ignore.
 */
#include "server/PostgresStore.h"

#include "server/DisplayName.h"
#include "server/UsableCpus.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace vantor::backend {

namespace {

// E-mail addresses and user names are unique without regard to ASCII case, as in SQLite's
// NOCASE; the folded form carries the unique index.
std::string foldedAscii(const std::string& text) {
    std::string folded = text;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// Held (for the transaction) by the process that brings the schema up to date, so two
// processes starting at once migrate one after the other.
constexpr std::int64_t kMigrationLock = 0x76616e746f72;  // "vantor"

// One entry per schema version, applied in order, each in the migration's transaction.
// Existing entries never change: a new version appends one.
const char* const kMigrations[] = {
    // 1: accounts, sessions, player data, statistics, balances, items, limit buckets.
    R"sql(
    CREATE TABLE players(
        id text PRIMARY KEY,
        email text NOT NULL,
        email_folded text NOT NULL UNIQUE,
        username text,
        username_folded text UNIQUE,
        password_hash text NOT NULL,
        display_name text,
        display_name_folded text UNIQUE,
        created bigint NOT NULL,
        last_login bigint NOT NULL DEFAULT 0,
        data_version bigint NOT NULL DEFAULT 0,
        data_bytes bigint NOT NULL DEFAULT 0
    );
    CREATE TABLE sessions(
        digest text PRIMARY KEY,
        player_id text NOT NULL,
        expires bigint NOT NULL
    );
    CREATE INDEX sessions_expiry ON sessions(expires);
    CREATE TABLE player_data(
        player_id text NOT NULL,
        key bytea NOT NULL,
        value bytea NOT NULL,
        public boolean NOT NULL,
        updated bigint NOT NULL,
        PRIMARY KEY(player_id, key)
    );
    CREATE TABLE statistics(
        player_id text NOT NULL,
        name text NOT NULL,
        value integer NOT NULL,
        reached bigint NOT NULL,
        PRIMARY KEY(player_id, name)
    );
    CREATE INDEX statistics_rank ON statistics(name, value DESC, reached);
    -- The order of reaching a value breaks ties; a sequence hands it out without a lock.
    CREATE SEQUENCE statistic_writes;
    CREATE TABLE balances(
        player_id text NOT NULL,
        currency text NOT NULL,
        amount integer NOT NULL,
        PRIMARY KEY(player_id, currency)
    );
    CREATE TABLE items(
        instance_id text PRIMARY KEY,
        player_id text NOT NULL,
        item_id text NOT NULL,
        item_class text NOT NULL,
        catalog_version text NOT NULL,
        display_name text NOT NULL,
        unit_currency text NOT NULL,
        unit_price integer NOT NULL,
        remaining_uses integer NOT NULL,
        purchased bigint NOT NULL
    );
    CREATE INDEX items_by_player ON items(player_id, item_id);
    -- Rate limits of all processes. Unlogged: a crash of the database forgets them, which
    -- only hands out fresh buckets.
    CREATE UNLOGGED TABLE limit_buckets(
        key text PRIMARY KEY,
        tokens double precision NOT NULL,
        updated_ms bigint NOT NULL,
        full_at_ms bigint NOT NULL,
        taken boolean NOT NULL
    );
    CREATE INDEX limit_buckets_full ON limit_buckets(full_at_ms);
    )sql",
    // 2: a player's data update as one statement, so the whole transaction is one round trip.
    // Keys and values arrive concatenated with their lengths (a value length of -1 removes the
    // key): bytea cannot be put into an array literal without escaping every byte.
    R"sql(
    CREATE FUNCTION update_player_data(p_player text, p_keys bytea, p_key_lengths integer[],
                                       p_values bytea, p_value_lengths integer[],
                                       p_public boolean, p_now bigint, p_max_bytes bigint,
                                       OUT version bigint, OUT too_large boolean)
    LANGUAGE plpgsql AS $$
    DECLARE
        v_bytes bigint := 0;
        v_changed boolean := false;
        v_key bytea;
        v_value bytea;
        v_remove boolean;
        v_old_length integer;
        v_same boolean;
        v_key_at integer;
        v_value_at integer;
        v_count integer := coalesce(array_length(p_key_lengths, 1), 0);
    BEGIN
        too_large := false;
        version := 0;
        -- The player's row lock orders all writes of this player, in every process.
        SELECT data_bytes, data_version INTO v_bytes, version
            FROM players WHERE id = p_player FOR UPDATE;
        IF NOT FOUND THEN
            v_bytes := 0;
            version := 0;
        END IF;
        -- First the sizes, with nothing written yet: an update over the limit changes nothing.
        v_key_at := 1;
        v_value_at := 1;
        FOR i IN 1 .. v_count LOOP
            v_key := substring(p_keys FROM v_key_at FOR p_key_lengths[i]);
            v_remove := p_value_lengths[i] < 0;
            v_value := CASE WHEN v_remove THEN ''::bytea
                            ELSE substring(p_values FROM v_value_at FOR p_value_lengths[i]) END;
            v_key_at := v_key_at + p_key_lengths[i];
            v_value_at := v_value_at + greatest(p_value_lengths[i], 0);
            SELECT octet_length(d.value), d.value = v_value AND d.public = p_public
                INTO v_old_length, v_same
                FROM player_data d WHERE d.player_id = p_player AND d.key = v_key;
            -- Writing what is stored, or removing what is not there, changes nothing.
            IF FOUND AND v_same AND NOT v_remove THEN CONTINUE; END IF;
            IF NOT FOUND AND v_remove THEN CONTINUE; END IF;
            v_changed := true;
            IF FOUND THEN
                v_bytes := v_bytes - octet_length(v_key) - v_old_length;
            END IF;
            IF NOT v_remove THEN
                v_bytes := v_bytes + octet_length(v_key) + octet_length(v_value);
            END IF;
        END LOOP;
        IF NOT v_changed THEN RETURN; END IF;
        IF v_bytes > p_max_bytes THEN
            too_large := true;
            RETURN;
        END IF;
        v_key_at := 1;
        v_value_at := 1;
        FOR i IN 1 .. v_count LOOP
            v_key := substring(p_keys FROM v_key_at FOR p_key_lengths[i]);
            v_key_at := v_key_at + p_key_lengths[i];
            IF p_value_lengths[i] < 0 THEN
                DELETE FROM player_data WHERE player_id = p_player AND key = v_key;
            ELSE
                v_value := substring(p_values FROM v_value_at FOR p_value_lengths[i]);
                v_value_at := v_value_at + p_value_lengths[i];
                INSERT INTO player_data AS d VALUES(p_player, v_key, v_value, p_public, p_now)
                    ON CONFLICT(player_id, key) DO UPDATE SET value = excluded.value,
                        public = excluded.public, updated = excluded.updated
                    WHERE NOT (d.value = excluded.value AND d.public = excluded.public);
            END IF;
        END LOOP;
        UPDATE players SET data_version = data_version + 1, data_bytes = v_bytes
            WHERE id = p_player RETURNING data_version INTO version;
    END $$;
    )sql",
    // 3: display-name keys that also ignore compatibility forms, invisible characters and runs
    // of spaces; rekeyDisplayNames fills them in after this.
    R"sql(
    UPDATE players SET display_name_folded = NULL;
    )sql",
    // 4: the kept answers of changes sent with a request id.
    R"sql(
    CREATE TABLE request_ids(
        player_id text NOT NULL,
        request_id text NOT NULL,
        fingerprint text NOT NULL,
        http_status integer NOT NULL,
        body text NOT NULL,
        expires bigint NOT NULL,
        PRIMARY KEY(player_id, request_id)
    );
    CREATE INDEX request_ids_expiry ON request_ids(expires);
    )sql",
    // 5: the games issued for verified statistics and the best replays.
    R"sql(
    CREATE TABLE games(
        id text PRIMARY KEY,
        player_id text NOT NULL,
        mission integer NOT NULL,
        level integer NOT NULL,
        scoreselect integer NOT NULL,
        seed bigint NOT NULL,
        issued bigint NOT NULL,
        expires bigint NOT NULL
    );
    CREATE INDEX games_by_player ON games(player_id, issued);
    CREATE INDEX games_expiry ON games(expires);
    CREATE TABLE replays(
        player_id text NOT NULL,
        statistic text NOT NULL,
        value integer NOT NULL,
        replay text NOT NULL,
        stored bigint NOT NULL,
        expires bigint NOT NULL,
        PRIMARY KEY(player_id, statistic)
    );
    CREATE INDEX replays_expiry ON replays(expires);
    )sql",
};
// A schema version, counted from 1, and not an index: the script it belongs to is kMigrations[2].
// migrate compares it with the version it is applying.
constexpr int kRekeyDisplayNames = 3;

// Names that already collide under the new key (taken when the key was weaker) keep their name
// but no key; the first holder's key still bars everyone else from the name.
void rekeyDisplayNames(PgConnection& db) {
    // The oldest account comes first and the id settles equal creation times, so which of several
    // colliding names gets the key does not depend on the order in which the database returns
    // rows.
    const auto rows = db.run(
        "SELECT id, display_name FROM players WHERE display_name IS NOT NULL "
        "ORDER BY created, id");
    // Tracking the keys here is enough because migration 3 has just set every key to NULL in the
    // same transaction; no key from before can be in the way.
    std::unordered_set<std::string> seen;
    for (int row = 0; row < rows.rows(); ++row) {
        std::string key = foldedDisplayName(rows.text(row, 1));
        // If accounts A and B, created in that order, fold to the same key, A gets it and B is
        // skipped with its column still NULL. Writing the duplicate would violate the unique index
        // and fail the whole migration, whereas the index accepts any number of NULLs.
        if (!seen.insert(key).second) continue;
        db.run("UPDATE players SET display_name_folded = $2 WHERE id = $1",
               {rows.text(row, 0), key});
    }
}

// Derived from the array, so appending a script raises the schema version by itself. With the five
// scripts above it is 5.
constexpr int kMigrationCount = static_cast<int>(std::size(kMigrations));

}  // namespace

// The version this program brings a database to, known without asking the database.
int PostgresStore::schemaVersion() {
    return kMigrationCount;
}

// Creates a pool for this store alone and delegates; the other constructor takes a pool that may
// be shared with other users of the database.
PostgresStore::PostgresStore(const PostgresStoreOptions& options)
    : PostgresStore(
          std::make_shared<PgConnectionPool>(options.connectionString, options.poolSize)) {}

// versions_ is built from pool_, because the parameter has been moved from by then, so pool_ must
// stay declared before versions_ in the class. With 12 usable CPUs and a pool of 32 the reader
// gets min(12, 8) = 8 queries; with a pool of 4 the quarter is 1, and the inner max lifts the
// upper bound to 2. That max also keeps the upper bound of std::clamp from falling below the lower
// one, which would be undefined behaviour.
PostgresStore::PostgresStore(std::shared_ptr<PgConnectionPool> pool)
    : pool_(std::move(pool)),
      // One query in flight per CPU this process may use (at least two), and never more than
      // a quarter of the pool, which the workers need too.
      versions_(std::make_unique<PgVersionReader>(
          pool_, std::clamp(usableCpus(), 2, std::max(2, pool_->size() / 4)))) {
    // Runs last, as it already needs pool_. An exception here leaves the constructor, so no store
    // exists on top of a schema that could not be brought up to date.
    migrate();
}

namespace {

// The connection whose transaction a request sent with an id (once) holds open on this thread:
// the store's work on this thread joins it, so the request's writes and its kept answer commit
// together.
thread_local PgConnection* joinedConnection = nullptr;

}  // namespace

// Runs `work` with a connection and returns what it returns. Since `work` can run several times,
// it should create its results inside itself and leave changes to members until withConnection has
// returned, as setDisplayName and updateStatistics do with their counter.
template <typename Work>
auto PostgresStore::withConnection(Work&& work) -> decltype(work(std::declval<PgConnection&>())) {
    // A failure inside the joined transaction is the whole transaction's: once tries it again.
    if (joinedConnection) return work(*joinedConnection);
    // The first try counts, so there are at most four repeats, with no pause between them.
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        // Borrowed inside the loop: the handle of a failed attempt is destroyed before the next
        // one borrows, so a repeat does not hold two connections at once.
        auto connection = pool_->borrow();
        try {
            return work(*connection);
        } catch (const PgError& error) {
            // The error of the fifth attempt, or the first one that is not retryable, reaches the
            // caller unchanged. Exceptions that are not a PgError, such as the version check in
            // migrate, are not caught here and so are not repeated.
            if (!error.retryable() || attempt == kAttempts) throw;
        }
    }
}

// Applies the scripts the database does not have yet. PostgreSQL can roll back schema changes, so
// with everything in one transaction a failing script leaves the database at the version it had
// before, not halfway between two.
void PostgresStore::migrate() {
    withConnection([](PgConnection& db) {
        PgTransaction transaction(db);
        // Must come before the version is read. A second process waits here until the first one's
        // transaction ends, which also releases the lock; reading the version earlier could make
        // both apply the same script.
        db.run("SELECT pg_advisory_xact_lock($1)", {kMigrationLock});
        // Also under the lock, because IF NOT EXISTS alone does not keep two sessions that create
        // the same table at the same moment from colliding.
        db.exec(
            "CREATE TABLE IF NOT EXISTS schema_migrations("
            "version integer PRIMARY KEY, applied timestamptz NOT NULL DEFAULT now())");
        // max over an empty table is NULL; coalesce turns that into 0, so a new database gets the
        // scripts from version 1 on.
        const auto current = db.run("SELECT coalesce(max(version), 0) FROM schema_migrations");
        const int version = static_cast<int>(current.integer(0, 0));
        // A newer program has already changed this schema, and the scripts here cannot take it
        // back, so starting is refused before anything is applied.
        if (version > kMigrationCount)
            throw std::runtime_error("the database has schema version " + std::to_string(version) +
                                     ", newer than this server's " +
                                     std::to_string(kMigrationCount));
        // Versions count from 1 and the array from 0: a database at version 3 runs kMigrations[3]
        // and kMigrations[4] for versions 4 and 5, and one at version 5 runs nothing.
        for (int next = version + 1; next <= kMigrationCount; ++next) {
            db.exec(kMigrations[next - 1]);
            // Has to follow script 3, which empties the keys, and has to share its transaction:
            // otherwise a crash in between could leave names without a key, with the version
            // recorded as done.
            if (next == kRekeyDisplayNames) rekeyDisplayNames(db);
            // One row per applied version. As version is the primary key, recording the same one
            // twice would fail the transaction.
            db.run("INSERT INTO schema_migrations(version) VALUES($1)", {next});
        }
        transaction.commit();
    });
}

// Inserts the player and the starting balances together, or reports which unique value is already
// in use. Conflicts are expected answers here and do not surface as exceptions.
CreateAccountResult PostgresStore::createAccount(const NewAccount& account) {
    return withConnection([&](PgConnection& db) {
        PgTransaction transaction(db);
        // A missing display name or user name is stored as NULL, not as an empty string. The
        // unique indexes let many NULLs coexist, while a second empty string would count as taken.
        const bool named = !account.displayName.empty();
        const bool hasUsername = !account.username.empty();
        // Every unique index is an arbiter: a taken e-mail, user name or folded display name
        // inserts nothing, even against an insert of another process still in flight.
        const auto inserted = db.run(
            "INSERT INTO players(id, email, email_folded, username, username_folded, "
            "password_hash, display_name, display_name_folded, created) "
            "VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT DO NOTHING",
            {account.playerId, account.email, foldedAscii(account.email),
             hasUsername ? PgParam(account.username) : PgParam::null(),
             hasUsername ? PgParam(foldedAscii(account.username)) : PgParam::null(),
             account.passwordHash, named ? PgParam(account.displayName) : PgParam::null(),
             named ? PgParam(foldedDisplayName(account.displayName)) : PgParam::null(),
             account.created});
        // ON CONFLICT DO NOTHING tells only that no row was inserted, not which index refused it,
        // so the columns are asked one by one. The result starts as DisplayNameTaken and stays so
        // when neither the e-mail nor the user name is found; when both of those are taken, the
        // e-mail is reported.
        if (inserted.affected() == 0) {
            // Which one was taken, in the order the calls report them.
            auto result = CreateAccountResult::DisplayNameTaken;
            if (!db.run("SELECT 1 FROM players WHERE email_folded = $1",
                        {foldedAscii(account.email)})
                     .empty())
                result = CreateAccountResult::EmailTaken;
            else if (hasUsername && !db.run("SELECT 1 FROM players WHERE username_folded = $1",
                                            {foldedAscii(account.username)})
                                         .empty())
                result = CreateAccountResult::UsernameTaken;
            transaction.rollback();
            return result;
        }
        // In the same transaction as the player row, so no other connection can see the new
        // account without its starting balances.
        for (const auto& [currency, amount] : account.initialBalances)
            db.run("INSERT INTO balances VALUES($1, $2, $3)", {account.playerId, currency, amount});
        transaction.commit();
        return CreateAccountResult::Created;
    });
}

// Folds the address exactly as createAccount did, so the unique index answers the query and there
// is at most one row. An unknown address gives nullopt.
std::optional<AccountLogin> PostgresStore::findAccountByEmail(const std::string& email) {
    return withConnection([&](PgConnection& db) -> std::optional<AccountLogin> {
        const auto row = db.run("SELECT id, password_hash FROM players WHERE email_folded = $1",
                                {foldedAscii(email)});
        if (row.empty()) return std::nullopt;
        return AccountLogin{row.text(0, 0), row.text(0, 1)};
    });
}

bool PostgresStore::playerExists(const std::string& playerId) {
    return withConnection([&](PgConnection& db) {
        return !db.run("SELECT 1 FROM players WHERE id = $1", {playerId}).empty();
    });
}

// Records the login and returns the time of the one before it. The column starts at 0, so a first
// login returns 0.
TimeMs PostgresStore::startSession(const std::string& ticketDigest, const std::string& playerId,
                                   TimeMs now, TimeMs expires) {
    return withConnection([&](PgConnection& db) {
        PgTransaction transaction(db);
        TimeMs previous = 0;
        // The lock makes reading the old time and writing the new one a single step. Of two logins
        // at 100 and 105 that arrive together, if the first gets the lock the second waits and
        // then reads 100; without it both could return the same earlier time.
        const auto old =
            db.run("SELECT last_login FROM players WHERE id = $1 FOR UPDATE", {playerId});
        if (!old.empty()) previous = old.integer(0, 0);
        db.run("UPDATE players SET last_login = $2 WHERE id = $1", {playerId, now});
        // Only the ticket's digest is stored, as the primary key, so a digest that already exists
        // makes the insert fail and undoes the login time with it.
        db.run("INSERT INTO sessions VALUES($1, $2, $3)", {ticketDigest, playerId, expires});
        transaction.commit();
        return previous;
    });
}

// Runs `apply` at most once successfully per player and unexpired request id, and keeps its
// answer. The outcome is Applied with a fresh answer, Repeated with the kept one, or Reused when
// the id belongs to a request with a different fingerprint.
OnceResult PostgresStore::once(const RequestIdKey& key,
                               const std::function<StoredAnswer()>& apply) {
    return withConnection([&](PgConnection& db) {
        OnceResult result;
        PgTransaction transaction(db);
        // Every change of the player waits here, in any process, so two requests with one id
        // are answered one after the other, the second from what the first kept.
        db.run("SELECT 1 FROM players WHERE id = $1 FOR UPDATE", {key.playerId});
        // An expired row counts as absent even while it is still in the table, so an id can be
        // used again without waiting for deleteExpiredRequestIds.
        const auto kept = db.run(
            "SELECT fingerprint, http_status, body FROM request_ids "
            "WHERE player_id = $1 AND request_id = $2 AND expires > $3",
            {key.playerId, key.requestId, key.now});
        if (!kept.empty()) {
            // The fingerprint separates a resend from a different request under the same id. Only
            // a resend gets the kept status and body; for Reused the answer stays as constructed
            // and `apply` does not run.
            result.status =
                kept.text(0, 0) == key.fingerprint ? OnceStatus::Repeated : OnceStatus::Reused;
            if (result.status == OnceStatus::Repeated)
                result.answer = {static_cast<int>(kept.integer(0, 1)), kept.text(0, 2)};
            // Leaves without a commit, since this path has only locked and read.
            return result;
        }
        // From here on, withConnection on this thread uses this connection and does not borrow
        // another. A second connection would wait for the player's row lock held by this one,
        // while this one waits for `apply` to return.
        joinedConnection = &db;
        try {
            // If a retryable error ends the transaction, the whole lambda runs again and `apply`
            // with it, so the callback has to cope with being called several times. Its effects
            // outside the database are not undone between tries.
            result.answer = apply();
        } catch (...) {
            // Cleared on the failing path as well: a pointer left behind would send this thread's
            // later store calls to a connection it no longer holds.
            joinedConnection = nullptr;
            throw;
        }
        joinedConnection = nullptr;
        // A live row with this id has already led to a return above, so the update branch serves
        // an expired row that has not been deleted yet. It replaces the old fingerprint, answer
        // and expiry together.
        db.run(
            "INSERT INTO request_ids VALUES($1, $2, $3, $4, $5, $6) "
            "ON CONFLICT(player_id, request_id) DO UPDATE SET fingerprint = excluded.fingerprint, "
            "http_status = excluded.http_status, body = excluded.body, expires = excluded.expires",
            {key.playerId, key.requestId, key.fingerprint, result.answer.httpStatus,
             result.answer.body, key.expires});
        transaction.commit();
        // Set after the commit, so Applied is not reported for a transaction whose commit threw.
        result.status = OnceStatus::Applied;
        return result;
    });
}

// The <= is the exact opposite of the > in once: a row whose expiry equals `now` is already
// ignored there and may go here.
void PostgresStore::deleteExpiredRequestIds(TimeMs now) {
    withConnection(
        [&](PgConnection& db) { db.run("DELETE FROM request_ids WHERE expires <= $1", {now}); });
}

// Stores a new game and drops the player's oldest ones beyond the limit. Insert and delete share a
// transaction, so other connections do not see the surplus in between.
void PostgresStore::issueGame(const IssuedGame& game, std::size_t openPerPlayer) {
    withConnection([&](PgConnection& db) {
        PgTransaction transaction(db);
        // There is no column list, so the values must follow the column order of the games table.
        // The seed is unsigned 32-bit and is widened to 64 bits, because a value such as
        // 4294967295 does not fit a signed 32-bit integer.
        db.run("INSERT INTO games VALUES($1, $2, $3, $4, $5, $6, $7, $8)",
               {game.gameId, game.playerId, game.mission, game.level, game.scoreselect,
                std::int64_t{game.seed}, game.issued, game.expires});
        // The new game stays; of the others, the newest (by issue time) fill the rest.
        db.run(
            "DELETE FROM games WHERE player_id = $1 AND id <> $2 AND id NOT IN (SELECT id "
            "FROM games WHERE player_id = $1 AND id <> $2 ORDER BY issued DESC, id DESC "
            "LIMIT $3)",
            {game.playerId, game.gameId,
             static_cast<std::int64_t>(openPerPlayer > 0 ? openPerPlayer - 1 : 0)});
        transaction.commit();
    });
}

// Finds a game whether or not it has expired; the caller can compare the returned expiry with its
// own clock.
std::optional<IssuedGame> PostgresStore::issuedGame(const std::string& gameId) {
    return withConnection([&](PgConnection& db) -> std::optional<IssuedGame> {
        const auto row = db.run(
            "SELECT player_id, mission, level, scoreselect, seed, issued, expires FROM games "
            "WHERE id = $1",
            {gameId});
        if (row.empty()) return std::nullopt;
        // The seed column is a bigint, and the cast brings it back to the unsigned 32-bit value
        // that issueGame widened.
        return IssuedGame{gameId,
                          row.text(0, 0),
                          static_cast<std::int32_t>(row.integer(0, 1)),
                          static_cast<std::int32_t>(row.integer(0, 2)),
                          static_cast<std::int32_t>(row.integer(0, 3)),
                          static_cast<std::uint32_t>(row.integer(0, 4)),
                          row.integer(0, 5),
                          row.integer(0, 6)};
    });
}

// Keeps one replay per player and statistic, the one with the highest value.
void PostgresStore::keepReplay(const std::string& playerId, const std::string& statistic,
                               const StoredReplay& replay) {
    withConnection([&](PgConnection& db) {
        // Comparing inside the upsert lets the database decide between two simultaneous writers,
        // with no separate read. With 500 stored, a replay of 450 or another of 500 changes
        // nothing, and one of 510 replaces it. A lower one gets in only if the stored replay had
        // expired by the time the new one was stored.
        db.run(
            "INSERT INTO replays VALUES($1, $2, $3, $4, $5, $6) "
            "ON CONFLICT(player_id, statistic) DO UPDATE SET value = excluded.value, "
            "replay = excluded.replay, stored = excluded.stored, expires = excluded.expires "
            "WHERE replays.value < excluded.value OR replays.expires <= excluded.stored",
            {playerId, statistic, replay.value, replay.replay, replay.stored, replay.expires});
    });
}

// An expired replay gives nullopt just like a missing one, even before deleteExpiredGames has
// removed its row.
std::optional<StoredReplay> PostgresStore::replay(const std::string& playerId,
                                                  const std::string& statistic, TimeMs now) {
    return withConnection([&](PgConnection& db) -> std::optional<StoredReplay> {
        const auto row = db.run(
            "SELECT value, replay, stored, expires FROM replays WHERE player_id = $1 AND "
            "statistic = $2 AND expires > $3",
            {playerId, statistic, now});
        if (row.empty()) return std::nullopt;
        return StoredReplay{static_cast<std::int32_t>(row.integer(0, 0)), row.text(0, 1),
                            row.integer(0, 2), row.integer(0, 3)};
    });
}

// Clears both games and replays. The two deletes need no common transaction: each depends only on
// `now`, so repeating them after an error does no harm.
void PostgresStore::deleteExpiredGames(TimeMs now) {
    withConnection([&](PgConnection& db) {
        db.run("DELETE FROM games WHERE expires <= $1", {now});
        db.run("DELETE FROM replays WHERE expires <= $1", {now});
    });
}

// Uses the same boundary as findSession, so the rows deleted are ones that a lookup at `now`
// already refuses.
void PostgresStore::deleteExpiredSessions(TimeMs now) {
    withConnection(
        [&](PgConnection& db) { db.run("DELETE FROM sessions WHERE expires <= $1", {now}); });
}

// An unknown ticket and an expired one both give nullopt, so the caller cannot tell them apart.
std::optional<Session> PostgresStore::findSession(const std::string& ticketDigest, TimeMs now) {
    return withConnection([&](PgConnection& db) -> std::optional<Session> {
        const auto row =
            db.run("SELECT player_id, expires FROM sessions WHERE digest = $1 AND expires > $2",
                   {ticketDigest, now});
        if (row.empty()) return std::nullopt;
        return Session{row.text(0, 0), row.integer(0, 1)};
    });
}

// A player without a display name has NULL in the table and gets an empty string here; nullopt is
// left for an id with no player row.
std::optional<Profile> PostgresStore::profile(const std::string& playerId) {
    return withConnection([&](PgConnection& db) -> std::optional<Profile> {
        const auto row = db.run(
            "SELECT coalesce(display_name, ''), created, last_login FROM players WHERE id = $1",
            {playerId});
        if (row.empty()) return std::nullopt;
        return Profile{playerId, row.text(0, 0), row.integer(0, 1), row.integer(0, 2)};
    });
}

// Returns false when another player holds the same folded name, even if the two are spelled
// differently.
bool PostgresStore::setDisplayName(const std::string& playerId, const std::string& name) {
    const std::string folded = foldedDisplayName(name);
    const bool free = withConnection([&](PgConnection& db) {
        // The unique index on the folded name decides, also between processes: a second
        // writer of the same name waits for the first one's commit and then fails.
        try {
            // Name and key change in one statement, so they cannot drift apart. A player may
            // change only the spelling of their own name: the key then stays the same and does not
            // conflict with itself.
            db.run("UPDATE players SET display_name = $2, display_name_folded = $3 WHERE id = $1",
                   {playerId, name, folded});
            return true;
        } catch (const PgError& error) {
            // A taken name is an ordinary answer, so it is turned into false here. Other errors go
            // on to withConnection, which decides whether to try again.
            if (error.uniqueViolation()) return false;
            throw;
        }
    });
    // Outside the lambda, so a repeated attempt does not count twice.
    if (free) ++ownStatisticWrites_;  // leaderboard pages carry display names
    return free;
}

// Starts at 0 and grows by one with each update that really changes data. An unknown player also
// gives 0.
std::uint32_t PostgresStore::playerDataVersion(const std::string& playerId) {
    // Asked of the database every time: another process may have written since.
    return withConnection([&](PgConnection& db) {
        const auto row = db.run("SELECT data_version FROM players WHERE id = $1", {playerId});
        return row.empty() ? 0u : static_cast<std::uint32_t>(row.integer(0, 0));
    });
}

// Reads a player's records together with the version they belong to; an unknown player gives a
// default-constructed result.
PlayerData PostgresStore::playerData(const std::string& playerId) {
    return withConnection([&](PgConnection& db) {
        // One statement, so one snapshot: the version matches the rows, in one round trip. A
        // player without data is one row with no key; an unknown player is no row.
        const auto rows = db.run(
            "SELECT p.data_version, d.key, d.value, d.public, d.updated FROM players p "
            "LEFT JOIN player_data d ON d.player_id = p.id WHERE p.id = $1",
            {playerId});
        PlayerData data;
        for (int i = 0; i < rows.rows(); ++i) {
            // The join repeats the version on every row, so assigning it each time changes nothing
            // after the first.
            data.version = static_cast<std::uint32_t>(rows.integer(i, 0));
            // The LEFT JOIN gives a player without data one row whose data columns are NULL.
            // Without this check that row would become a record with an empty key.
            if (rows.isNull(i, 1)) continue;
            data.records.emplace(rows.bytes(i, 1), DataRecord{rows.bytes(i, 2), rows.boolean(i, 3),
                                                              rows.integer(i, 4)});
        }
        return data;
    });
}

// Sets and removes several keys as one unit: either all changes apply or, if the player's total
// would pass the limit, none do.
DataChangeResult PostgresStore::updatePlayerData(const std::string& playerId,
                                                 const DataChange& change) {
    // Setting "a" to "xyz" and removing "bc", in that order, gives keys "abc" with lengths
    // "{1,2}", and values "xyz" with lengths "{3,-1}". The function cuts the pieces out again by
    // position, so the lists must keep the same order and number of entries.
    std::string keys;
    std::string values;
    std::string keyLengths = "{";
    std::string valueLengths = "{";
    for (const auto& [key, value] : change.set) {
        // More than the opening brace means an entry is already there and a comma is due. One test
        // serves both lists because they grow in step.
        if (keyLengths.size() > 1) {
            keyLengths += ',';
            valueLengths += ',';
        }
        keys += key;
        keyLengths += std::to_string(key.size());
        // An absent value means removal and adds no bytes to `values`. An empty value is
        // different: its length is 0 and it is stored as an empty record.
        if (value) {
            values += *value;
            valueLengths += std::to_string(value->size());
        } else {
            valueLengths += "-1";
        }
    }
    // Without changes both lists are "{}", for which array_length gives NULL and the function
    // counts 0 entries; it then writes nothing and returns the current version.
    keyLengths += '}';
    valueLengths += '}';
    // The parameters are built before this point and only read inside, so a repeated attempt sends
    // the same ones.
    return withConnection([&](PgConnection& db) {
        // One statement, so one transaction in one round trip (migration 2's function).
        const auto row = db.run(
            "SELECT version, too_large FROM update_player_data($1, $2, $3, $4, $5, $6, $7, $8)",
            {playerId, PgParam::bytes(keys), keyLengths, PgParam::bytes(values), valueLengths,
             change.isPublic, change.now, static_cast<std::int64_t>(change.maxTotalBytes)});
        DataChangeResult result;
        // The function has OUT parameters and returns no set, so there is exactly one row. If
        // nothing changed or the update was too large, this is the version from before the call.
        result.version = static_cast<std::uint32_t>(row.integer(0, 0));
        // Key and value bytes both count. At a total of 100, replacing a 10-byte value under a
        // 3-byte key with 25 bytes gives 100 - 3 - 10 + 3 + 25 = 115; with a limit of 115 that
        // still passes, since only a larger total is refused.
        result.tooLarge = row.boolean(0, 1);
        return result;
    });
}

std::vector<StatisticRecord> PostgresStore::statistics(const std::string& playerId) {
    return withConnection([&](PgConnection& db) {
        const auto rows = db.run(
            "SELECT name, value FROM statistics WHERE player_id = $1 ORDER BY name", {playerId});
        std::vector<StatisticRecord> result;
        for (int i = 0; i < rows.rows(); ++i)
            result.push_back({rows.text(i, 0), static_cast<std::int32_t>(rows.integer(i, 1))});
        return result;
    });
}

// Merges each write into its stored value according to the write's aggregation. The time argument
// is unused: the order among equal values comes from the statistic_writes sequence.
void PostgresStore::updateStatistics(const std::string& playerId,
                                     const std::vector<StatisticWrite>& writes, TimeMs) {
    const bool changed = withConnection([&](PgConnection& db) {
        PgTransaction transaction(db);
        // The new value is computed here from one read earlier, so writers must take turns.
        // Without the lock, two Sum writes of 5 on a stored 10 could both store 15 and lose one of
        // them.
        db.run("SELECT 1 FROM players WHERE id = $1 FOR UPDATE", {playerId});
        bool any = false;
        for (const auto& write : writes) {
            const auto stored =
                db.run("SELECT value FROM statistics WHERE player_id = $1 AND name = $2",
                       {playerId, write.name});
            // Held in 64 bits, so adding two 32-bit values cannot overflow before the sum is
            // clamped.
            std::int64_t value = write.value;
            // Without a stored value the first write is taken as it is, whatever its aggregation.
            if (!stored.empty()) {
                const std::int64_t old = stored.integer(0, 0);
                // For a stored 10 and a write of 7, Last gives 7, Max 10, Min 7 and Sum 17.
                switch (write.aggregation) {
                    case Aggregation::Last:
                        break;
                    case Aggregation::Max:
                        value = std::max(old, value);
                        break;
                    case Aggregation::Min:
                        value = std::min(old, value);
                        break;
                    case Aggregation::Sum:
                        value = clampToInt32(old + value);
                        break;
                }
                // Skipping also avoids a new number from the sequence, which would move the player
                // behind others with the same value. A call in which every write ends here reports
                // no change.
                if (value == old) continue;  // keeps its place among equal values
            }
            // nextval gives each stored change a higher number than those handed out before it in
            // the usual case of an uncached sequence, and leaderboard ranks lower numbers first
            // among equal values.
            db.run(
                "INSERT INTO statistics VALUES($1, $2, $3, nextval('statistic_writes')) "
                "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value, "
                "reached = excluded.reached",
                {playerId, write.name, value});
            any = true;
        }
        transaction.commit();
        return any;
    });
    // One step per call that changed something, however many statistics it wrote, and outside the
    // lambda so that repeats do not add to it.
    if (changed) ++ownStatisticWrites_;
}

// A value to compare with an earlier one from the same store to see whether a leaderboard page may
// be out of date. It counts from this store's own start, so numbers from two processes cannot be
// compared.
std::uint64_t PostgresStore::statisticsVersion() {
    // This process's own writes move the version at once. Writes of other processes cannot be
    // seen here without asking the database, so the version also moves every second: a
    // leaderboard page built from a read in one second is never served in the next, and
    // other processes' writes show within a second.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::steady_clock::now() - started_)
                             .count();
    // The write count fills the upper 32 bits and the seconds the lower: 3 writes and 10 seconds
    // give 3 * 4294967296 + 10 = 12884901898. The cast keeps the seconds out of the upper half.
    return (ownStatisticWrites_.load() << 32) | static_cast<std::uint32_t>(seconds);
}

// Returns up to `count` rows from the zero-based rank `start`, highest value first, with the
// earlier achiever ahead among equals. The LEFT JOIN keeps statistics whose player row is missing
// and gives them an empty name.
std::vector<LeaderboardRow> PostgresStore::leaderboard(const std::string& statistic,
                                                       std::int32_t start, std::int32_t count) {
    return withConnection([&](PgConnection& db) {
        const auto rows = db.run(
            "SELECT s.player_id, coalesce(p.display_name, ''), s.value FROM statistics s "
            "LEFT JOIN players p ON p.id = s.player_id WHERE s.name = $1 "
            "ORDER BY s.value DESC, s.reached ASC LIMIT $2 OFFSET $3",
            {statistic, count, start});
        std::vector<LeaderboardRow> result;
        // Positions number the rows, so equal values still get different ones: start 20 and count
        // 10 give 20 to 29, or fewer at the end of the list.
        std::int32_t position = start;
        for (int i = 0; i < rows.rows(); ++i)
            result.push_back({rows.text(i, 0), rows.text(i, 1),
                              static_cast<std::int32_t>(rows.integer(i, 2)), position++});
        return result;
    });
}

// Returns the items, oldest purchase first, and the balances as they stood at one moment.
Inventory PostgresStore::inventory(const std::string& playerId) {
    return withConnection([&](PgConnection& db) {
        // Both queries must see the same snapshot. If each took its own, a purchase committed
        // between them would show the reduced balance without the item it paid for. Being
        // read-only, this needs no row lock and does not hold up purchases.
        PgTransaction transaction(db, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        Inventory result;
        const auto items = db.run(
            "SELECT instance_id, item_id, item_class, catalog_version, display_name, "
            "unit_currency, unit_price, remaining_uses, purchased FROM items "
            "WHERE player_id = $1 ORDER BY purchased, instance_id",
            {playerId});
        // The column numbers follow the SELECT list, so a column added there in the middle shifts
        // every index after it.
        for (int i = 0; i < items.rows(); ++i)
            result.items.push_back(
                {items.text(i, 0), items.text(i, 1), items.text(i, 2), items.text(i, 3),
                 items.text(i, 4), items.text(i, 5), static_cast<std::int32_t>(items.integer(i, 6)),
                 static_cast<std::int32_t>(items.integer(i, 7)), items.integer(i, 8)});
        const auto balances =
            db.run("SELECT currency, amount FROM balances WHERE player_id = $1", {playerId});
        for (int i = 0; i < balances.rows(); ++i)
            result.balances[balances.text(i, 0)] =
                static_cast<std::int32_t>(balances.integer(i, 1));
        transaction.commit();
        return result;
    });
}

// Debits the price and then adds an item or tops up one the player has, all in one transaction: a
// failure in between leaves neither a debit without an item nor an item without a debit.
PurchaseResult PostgresStore::purchase(const std::string& playerId, const PurchaseOrder& order) {
    return withConnection([&](PgConnection& db) {
        PurchaseResult result;
        PgTransaction transaction(db);
        // Purchases of one player, from any process, wait here for each other: the balance
        // read below is the one this purchase debits.
        db.run("SELECT 1 FROM players WHERE id = $1 FOR UPDATE", {playerId});
        // A player with no row for this currency has 0, which is enough only for an order priced
        // at 0 or below.
        std::int64_t balance = 0;
        const auto stored =
            db.run("SELECT amount FROM balances WHERE player_id = $1 AND currency = $2",
                   {playerId, order.currency});
        if (!stored.empty()) balance = stored.integer(0, 0);
        // A balance equal to the price is enough and leaves 0. Refusal comes before the first
        // write, so there is nothing to undo.
        if (balance < order.price) {
            result.insufficientFunds = true;
            return result;
        }
        // Stores the computed amount, not a difference. That is correct only because the row lock
        // above keeps other balance changes of this player out until the commit.
        db.run(
            "INSERT INTO balances VALUES($1, $2, $3) "
            "ON CONFLICT(player_id, currency) DO UPDATE SET amount = excluded.amount",
            {playerId, order.currency, balance - order.price});

        // Describes a new instance at first; if the uses go onto an existing one, the id, the uses
        // and the purchase time are overwritten below.
        ItemInstance instance{order.newInstanceId,  order.itemId,      order.itemClass,
                              order.catalogVersion, order.displayName, order.currency,
                              order.price,          order.uses,        order.now};
        bool stacked = false;
        // An order without uses skips the search, so buying the same such item twice gives two
        // separate instances.
        if (order.uses > 0) {
            // A consumable collects its uses on the one instance the player already holds.
            const auto existing = db.run(
                "SELECT instance_id, remaining_uses, purchased FROM items "
                "WHERE player_id = $1 AND item_id = $2 AND remaining_uses > 0 "
                "ORDER BY purchased LIMIT 1",
                {playerId, order.itemId});
            if (!existing.empty()) {
                instance.instanceId = existing.text(0, 0);
                // An instance with 3 uses left and an order of 5 gives 8; the clamp keeps a very
                // large sum within the integer column.
                instance.remainingUses = clampToInt32(existing.integer(0, 1) + order.uses);
                // The first purchase time is kept, so topping up does not move the item in the
                // inventory, which is sorted by that time.
                instance.purchased = existing.integer(0, 2);
                stacked = true;
            }
        }
        // Topping up records the currency and price just paid as the unit price of the whole
        // instance, including the uses bought earlier.
        if (stacked)
            db.run(
                "UPDATE items SET remaining_uses = $2, unit_currency = $3, unit_price = $4 "
                "WHERE instance_id = $1",
                {instance.instanceId, instance.remainingUses, order.currency, order.price});
        else
            db.run(
                "INSERT INTO items VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
                {instance.instanceId, playerId, order.itemId, order.itemClass, order.catalogVersion,
                 order.displayName, order.currency, order.price, order.uses, order.now});
        transaction.commit();
        // Filled in after the commit, so an instance is not reported for a purchase that failed to
        // commit.
        result.instance = instance;
        return result;
    });
}

// Uses up `count` uses of one instance and returns how many remain.
ConsumeResult PostgresStore::consume(const std::string& playerId, const std::string& instanceId,
                                     std::int32_t count) {
    return withConnection([&](PgConnection& db) -> ConsumeResult {
        PgTransaction transaction(db);
        // The same lock purchase takes, so uses added and uses spent at the same time cannot
        // overwrite each other's count.
        db.run("SELECT 1 FROM players WHERE id = $1 FOR UPDATE", {playerId});
        // Asking for the owner as well makes another player's instance look like one that does not
        // exist.
        const auto stored =
            db.run("SELECT remaining_uses FROM items WHERE instance_id = $1 AND player_id = $2",
                   {instanceId, playerId});
        if (stored.empty()) return {ConsumeStatus::NotFound, 0};
        std::int64_t remaining = stored.integer(0, 0);
        // All or nothing: with 3 uses left, a count of 5 takes none and returns NoRemainingUses
        // with 3.
        if (remaining < count)
            return {ConsumeStatus::NoRemainingUses, static_cast<std::int32_t>(remaining)};
        remaining -= count;
        // Spending the last use deletes the row. With 3 left, a count of 3 removes the item and
        // returns 0, while a count of 2 stores 1.
        if (remaining == 0)
            db.run("DELETE FROM items WHERE instance_id = $1", {instanceId});
        else
            db.run("UPDATE items SET remaining_uses = $2 WHERE instance_id = $1",
                   {instanceId, remaining});
        transaction.commit();
        return {ConsumeStatus::Consumed, static_cast<std::int32_t>(remaining)};
    });
}

// Adds `delta`, which may be negative, and returns the new balance with the change that really
// took place. There is no check for sufficient funds here, unlike in purchase, so the balance can
// go below 0.
BalanceChange PostgresStore::changeBalance(const std::string& playerId, const std::string& currency,
                                           std::int64_t delta) {
    return withConnection([&](PgConnection& db) -> BalanceChange {
        PgTransaction transaction(db);
        db.run("SELECT 1 FROM players WHERE id = $1 FOR UPDATE", {playerId});
        std::int64_t balance = 0;
        const auto stored =
            db.run("SELECT amount FROM balances WHERE player_id = $1 AND currency = $2",
                   {playerId, currency});
        if (!stored.empty()) balance = stored.integer(0, 0);
        // The sum is formed in 64 bits and then limited to the column's range: 2147483640 plus 100
        // becomes 2147483647.
        const std::int32_t updated = clampToInt32(balance + delta);
        // Inserts when the player has had no balance in this currency, so the row exists
        // afterwards even if the amount is 0.
        db.run(
            "INSERT INTO balances VALUES($1, $2, $3) "
            "ON CONFLICT(player_id, currency) DO UPDATE SET amount = excluded.amount",
            {playerId, currency, updated});
        transaction.commit();
        // The second number is the difference after clamping. In the example above it is 7, not
        // the 100 asked for, which lets the caller see that part of the change was cut off.
        return {updated, static_cast<std::int32_t>(updated - balance)};
    });
}

}  // namespace vantor::backend
