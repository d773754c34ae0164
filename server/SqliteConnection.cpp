#include "server/SqliteConnection.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace vantor::backend {

namespace {

[[noreturn]] void fail(sqlite3* db, const char* what) {
    throw std::runtime_error(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db));
}

}  // namespace

SqliteStatement::~SqliteStatement() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK)
        fail(sqlite3_db_handle(statement_), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        fail(sqlite3_db_handle(statement_), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK)
        fail(sqlite3_db_handle(statement_), "bind");
    return *this;
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(sqlite3_db_handle(statement_), "step");
}

void SqliteStatement::run() {
    while (step()) {
    }
}

bool SqliteStatement::runUnlessConstraint() {
    for (;;) {
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_DONE) return true;
        if ((rc & 0xFF) == SQLITE_CONSTRAINT) return false;
        if (rc != SQLITE_ROW) fail(sqlite3_db_handle(statement_), "step");
    }
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::text(int column) const {
    const auto* data = sqlite3_column_text(statement_, column);
    if (!data) return {};
    return std::string(reinterpret_cast<const char*>(data),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

SqliteConnection::SqliteConnection(const std::string& path, bool fullSync) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open database " + path + ": " + message);
    }
    // Other connections (the checkpointer, a second process, the sqlite3 shell) hold locks
    // briefly. SQLite's own busy timeout sleeps in steps of milliseconds, long against a
    // checkpoint's wait for readers of a few microseconds; this one polls every 100 us, for
    // up to 5 s.
    sqlite3_busy_handler(
        db_,
        [](void*, int attempts) {
            constexpr int kMaxAttempts = 50000;
            if (attempts >= kMaxAttempts) return 0;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            return 1;
        },
        nullptr);
    // A new file gets 1 KiB pages (before the log mode writes its header; a file that exists
    // keeps its own size). A write of one player's key dirties about two pages, its data and
    // its `players` row, and the log and the checkpoints copy and sync whole pages: with
    // SQLite's usual 4 KiB that is 8 KiB of log and of scattered database writes per update,
    // which writes spread over many players made faster than this machine's disk synced them
    // (the passes of the checkpointer fell behind and each restart of the log held the writer
    // tens of milliseconds). A quarter of it keeps up.
    exec("PRAGMA page_size=1024");
    exec("PRAGMA journal_mode=WAL");
    // In WAL mode NORMAL writes every commit to the log before it returns, so a killed process
    // loses nothing it acknowledged; only a power cut can drop the last commits. FULL also
    // survives that, at the price of one fsync per commit.
    exec(fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    // Checkpoints run on their own thread (SqliteStore), off the path of a request.
    exec("PRAGMA wal_autocheckpoint=0");
}

SqliteConnection::~SqliteConnection() {
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    sqlite3_close(db_);
}

void SqliteConnection::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(std::string("sqlite exec: ") + message + " in " + sql);
    }
}

SqliteStatement SqliteConnection::prepare(const char* sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) return SqliteStatement(found->second);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK)
        fail(db_, "prepare");
    statements_.emplace(sql, statement);
    return SqliteStatement(statement);
}

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection_(connection) {
    // IMMEDIATE takes the write lock at once, so two processes never both read a balance and
    // then race to write it.
    connection_.prepare("BEGIN IMMEDIATE").run();
}

SqliteTransaction::~SqliteTransaction() {
    if (open_) {
        try {
            connection_.prepare("ROLLBACK").run();
        } catch (...) {
            // The connection rolls back by itself when a statement failed hard.
        }
    }
}

void SqliteTransaction::commit() {
    connection_.prepare("COMMIT").run();
    open_ = false;
}

}  // namespace vantor::backend
