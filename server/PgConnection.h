#pragma once
// A thin RAII layer over one libpq connection: every statement is prepared on the server the
// first time this connection runs it and kept for the connection's life, parameters travel
// apart from the SQL text, and a transaction guard rolls back unless committed.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace vantor::backend {

// A failure PostgreSQL reported, with its SQLSTATE ("23505" for a unique violation) and, for
// constraint failures, the constraint's name.
class PgError : public std::runtime_error {
public:
    PgError(const std::string& message, std::string sqlState, std::string constraint)
        : std::runtime_error(message),
          sqlState_(std::move(sqlState)),
          constraint_(std::move(constraint)) {}
    const std::string& sqlState() const { return sqlState_; }
    const std::string& constraint() const { return constraint_; }
    bool uniqueViolation() const { return sqlState_ == "23505"; }
    // Worth running the whole transaction again: a serialisation failure or a deadlock.
    bool retryable() const { return sqlState_ == "40001" || sqlState_ == "40P01"; }

private:
    std::string sqlState_;
    std::string constraint_;
};

// One statement parameter, sent as text, or as raw bytes for a bytea column.
class PgParam {
public:
    PgParam(std::string_view text) : value_(text) {}
    PgParam(const std::string& text) : value_(text) {}
    PgParam(const char* text) : value_(text) {}
    PgParam(std::int64_t number) : value_(std::to_string(number)) {}
    PgParam(std::int32_t number) : value_(std::to_string(number)) {}
    PgParam(bool flag) : value_(flag ? "t" : "f") {}
    static PgParam bytes(std::string_view raw) {
        PgParam param(raw);
        param.binary_ = true;
        return param;
    }
    static PgParam null() {
        PgParam param("");
        param.null_ = true;
        return param;
    }
    const std::string& value() const { return value_; }
    bool binary() const { return binary_; }
    bool isNull() const { return null_; }

private:
    std::string value_;
    bool binary_ = false;
    bool null_ = false;
};

// {"a","b"}: a text[] literal of `items`, each quoted, for one parameter of an array type
// (a text[] that the statement may cast on, to bytea[] of "\\x..." elements for one).
std::string textArrayLiteral(const std::vector<std::string>& items);

class PgResult {
public:
    explicit PgResult(pg_result* result) : result_(result) {}
    PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ~PgResult();

    int rows() const;
    bool empty() const { return rows() == 0; }
    bool isNull(int row, int column) const;
    std::string text(int row, int column) const;
    std::int64_t integer(int row, int column) const;
    bool boolean(int row, int column) const;
    // A bytea column in the text output format ("\x" and hex digits).
    std::string bytes(int row, int column) const;
    // The affected rows of an INSERT, UPDATE or DELETE.
    std::int64_t affected() const;

private:
    pg_result* result_;
};

class PgConnection {
public:
    explicit PgConnection(const std::string& connectionString);
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;
    ~PgConnection();

    // Runs SQL text with no parameters (may hold several statements). Throws PgError.
    void exec(const char* sql);
    // Runs one statement, prepared on first use by this connection; `sql` must be a string
    // literal (the statement is found again by its address). Throws PgError.
    PgResult run(const char* sql, std::initializer_list<PgParam> params = {});
    // False once the server is gone; the pool then drops the connection.
    bool healthy() const;
    // False when the server sent anything while the connection sat idle: a server that
    // restarted or ended this session (pg_terminate_backend) says so and closes it. Does not
    // wait. For the pool, before it lends a connection.
    bool stillOpen();
    // True while a transaction is open (also after a failed statement inside it).
    bool inTransaction() const;

private:
    [[noreturn]] void fail(pg_result* result, const char* what);

    pg_conn* connection_ = nullptr;
    std::unordered_map<const char*, std::string> prepared_;
};

class PgTransaction {
public:
    // `begin` may name an isolation level, e.g. "BEGIN ISOLATION LEVEL SERIALIZABLE". On a
    // connection already in a transaction it is a savepoint of that one instead (its commit
    // releases it, its rollback undoes only its own part), which keeps the outer isolation.
    explicit PgTransaction(PgConnection& connection, const char* begin = "BEGIN");
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;
    ~PgTransaction();
    void commit();
    void rollback();

private:
    PgConnection& connection_;
    bool open_ = true;
    bool nested_ = false;
};

}  // namespace vantor::backend
