#pragma once
// A thin RAII layer over one SQLite connection: prepared statements kept for the connection's
// life (every query is prepared once), bound by position, and a transaction guard that rolls
// back unless committed.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace vantor::backend {

class SqliteStatement {
public:
    explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();  // resets the cached statement for its next use

    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bindNull(int index);

    template <typename... Values>
    SqliteStatement& bindAll(const Values&... values) {
        int index = 0;
        (bindOne(++index, values), ...);
        return *this;
    }

    bool step();  // true while a row is available
    void run();   // steps to the end of a statement that returns no rows
    // Like run(), but a UNIQUE or other constraint the statement breaks returns false (the
    // database is the judge of uniqueness) instead of throwing.
    bool runUnlessConstraint();

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

private:
    void bindOne(int index, std::int64_t value) { bind(index, value); }
    void bindOne(int index, int value) { bind(index, std::int64_t{value}); }
    void bindOne(int index, std::string_view text) { bind(index, text); }
    void bindOne(int index, const std::string& text) { bind(index, std::string_view(text)); }
    void bindOne(int index, const char* text) { bind(index, std::string_view(text)); }

    sqlite3_stmt* statement_;
};

class SqliteConnection {
public:
    SqliteConnection(const std::string& path, bool fullSync);
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    void exec(const char* sql);
    // The statement is prepared on first use and kept; `sql` must be a string literal.
    SqliteStatement prepare(const char* sql);
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    ~SqliteTransaction();
    void commit();

private:
    SqliteConnection& connection_;
    bool open_ = true;
};

}  // namespace vantor::backend
