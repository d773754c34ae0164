#include "server/PgConnection.h"

#include <libpq-fe.h>

#include <poll.h>

#include <cstdlib>
#include <vector>

namespace vantor::backend {

namespace {

std::string field(const PGresult* result, int code) {
    const char* value = PQresultErrorField(result, code);
    return value ? value : "";
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string textArrayLiteral(const std::vector<std::string>& items) {
    // Every element quoted, so only quotes and backslashes need care.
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

PgResult::~PgResult() {
    if (result_) PQclear(result_);
}

int PgResult::rows() const {
    return PQntuples(result_);
}

bool PgResult::isNull(int row, int column) const {
    return PQgetisnull(result_, row, column) != 0;
}

std::string PgResult::text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

std::int64_t PgResult::integer(int row, int column) const {
    return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10);
}

bool PgResult::boolean(int row, int column) const {
    return PQgetvalue(result_, row, column)[0] == 't';
}

std::string PgResult::bytes(int row, int column) const {
    const char* hex = PQgetvalue(result_, row, column);
    const int length = PQgetlength(result_, row, column);
    if (length < 2 || hex[0] != '\\' || hex[1] != 'x')
        throw std::runtime_error("bytea column is not in hex output format");
    std::string raw;
    raw.reserve(static_cast<std::size_t>(length - 2) / 2);
    for (int i = 2; i + 1 < length; i += 2)
        raw.push_back(static_cast<char>(hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1])));
    return raw;
}

std::int64_t PgResult::affected() const {
    return std::strtoll(PQcmdTuples(result_), nullptr, 10);
}

PgConnection::PgConnection(const std::string& connectionString) {
    // Defaults first; what the connection string says wins (it is expanded in place of
    // dbname). An unreachable server is given up after 10 s rather than waited for.
    const char* keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"10", "vantor-backend", connectionString.c_str(), nullptr};
    connection_ = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(connection_) != CONNECTION_OK) {
        // The message names host and port, never the password.
        std::string message = PQerrorMessage(connection_);
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        PQfinish(connection_);
        connection_ = nullptr;
        throw PgError("cannot connect to PostgreSQL: " + message, "08006", "");
    }
    // Notices (e.g. "relation already exists, skipping") are not the server log's business.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
    // A statement never waits forever (on a lock, on a stuck server), unless the operator set
    // a limit of their own in the connection string.
    try {
        exec(
            "SELECT set_config('statement_timeout', '30s', false) "
            "WHERE current_setting('statement_timeout') = '0'");
    } catch (...) {
        PQfinish(connection_);
        connection_ = nullptr;
        throw;
    }
}

PgConnection::~PgConnection() {
    if (connection_) PQfinish(connection_);
}

bool PgConnection::healthy() const {
    return PQstatus(connection_) == CONNECTION_OK;
}

bool PgConnection::stillOpen() {
    if (!healthy()) return false;
    // This server never LISTENs, so an idle connection has nothing to read: anything that
    // arrived (a FATAL "terminating connection", the end of the stream) means it is over.
    pollfd idle{PQsocket(connection_), POLLIN, 0};
    return poll(&idle, 1, 0) == 0;
}

bool PgConnection::inTransaction() const {
    return PQtransactionStatus(connection_) != PQTRANS_IDLE;
}

void PgConnection::fail(PGresult* result, const char* what) {
    std::string message = std::string(what) + ": ";
    std::string state;
    std::string constraint;
    if (result) {
        const std::string primary = field(result, PG_DIAG_MESSAGE_PRIMARY);
        message += primary.empty() ? PQerrorMessage(connection_) : primary;
        state = field(result, PG_DIAG_SQLSTATE);
        constraint = field(result, PG_DIAG_CONSTRAINT_NAME);
        PQclear(result);
    } else {
        message += PQerrorMessage(connection_);
    }
    if (state.empty()) state = healthy() ? "XX000" : "08006";
    throw PgError(message, state, constraint);
}

void PgConnection::exec(const char* sql) {
    PGresult* result = PQexec(connection_, sql);
    const auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, "PostgreSQL");
    PQclear(result);
}

PgResult PgConnection::run(const char* sql, std::initializer_list<PgParam> params) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        // Appended: GCC 12 warns falsely (-Wrestrict) on "s" + std::to_string(...) here.
        std::string name = "s";
        name += std::to_string(prepared_.size() + 1);
        // Parameter types are left to the server to infer from the statement.
        PGresult* result = PQprepare(connection_, name.c_str(), sql, 0, nullptr);
        if (!result || PQresultStatus(result) != PGRES_COMMAND_OK) fail(result, "prepare");
        PQclear(result);
        found = prepared_.emplace(sql, name).first;
    }
    const int count = static_cast<int>(params.size());
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    values.reserve(params.size());
    for (const PgParam& param : params) {
        values.push_back(param.isNull() ? nullptr : param.value().data());
        lengths.push_back(static_cast<int>(param.value().size()));
        formats.push_back(param.binary() ? 1 : 0);
    }
    PGresult* result = PQexecPrepared(connection_, found->second.c_str(), count, values.data(),
                                      lengths.data(), formats.data(), 0);
    const auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result, "PostgreSQL");
    return PgResult(result);
}

PgTransaction::PgTransaction(PgConnection& connection, const char* begin)
    : connection_(connection), nested_(connection.inTransaction()) {
    connection_.exec(nested_ ? "SAVEPOINT nested" : begin);
}

PgTransaction::~PgTransaction() {
    if (!open_) return;
    try {
        connection_.exec(nested_ ? "ROLLBACK TO SAVEPOINT nested; RELEASE SAVEPOINT nested"
                                 : "ROLLBACK");
    } catch (...) {
        // A broken connection rolls back on its own; the pool drops it.
    }
}

void PgTransaction::commit() {
    open_ = false;
    connection_.exec(nested_ ? "RELEASE SAVEPOINT nested" : "COMMIT");
}

void PgTransaction::rollback() {
    open_ = false;
    connection_.exec(nested_ ? "ROLLBACK TO SAVEPOINT nested; RELEASE SAVEPOINT nested"
                             : "ROLLBACK");
}

}  // namespace vantor::backend
