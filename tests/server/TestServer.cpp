/*
 * Runs a real backend inside the test process and talks to it over loopback sockets. The
 * constructor writes an edited copy of the shipped title into a temporary directory, chooses a
 * database, starts the server and keeps its port; post() and callFrom() send requests to that port
 * and turn what comes back into a Reply. The server reads its time from an atomic in the fixture,
 * so a test moves the server's clock by changing that number. One switch sends the same tests to
 * SQLite files or to PostgreSQL databases, and queryInteger() follows it.
 */
#include "tests/server/TestServer.h"

#include "server/TitleConfig.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/RawConnection.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vantor::testing {

using nlohmann::json;

TempDir::TempDir() {
    // mkdtemp writes the generated name over the six X's, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/vantor-server-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error_code, a failed removal is ignored; an exception leaving a destructor would end
    // the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string testDatabase(const TempDir& dir, const std::string& path) {
    const std::string file = path.empty() ? dir.file("backend.db") : path;
    // The PostgreSQL pass: a database of its own per file, the same one for a second server
    // on the same file.
    if (testingPostgres()) return PostgresCluster::shared().databaseFor(file);
    return file;
}

TestCertificate makeTestCertificate(const TempDir& dir) {
    TestCertificate made{dir.file("cert.pem"), dir.file("key.pem")};
    // The key is left unencrypted (-nodes), so it can be loaded without a passphrase. The paths go
    // into the shell command unquoted, which relies on TempDir names having no spaces or shell
    // characters.
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " +
        made.key + " -out " + made.cert + " 2>/dev/null";
    // A machine without openssl ends here too, because the shell then returns a non-zero status.
    if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl req failed");
    return made;
}

void clientWrittenStatistics(json& title) {
    // Iterates by reference so the erase changes the title itself; erasing a key that a statistic
    // lacks does nothing.
    for (json& statistic : title["Statistics"])
        statistic.erase("VerifiedOnly");
}

json testTitle(const std::function<void(json&)>& edit) {
    std::ifstream in(backend::shippedTitleConfigPath());
    json title = json::parse(in);
    // The cheapest Argon2id cost libsodium accepts: tests run under sanitizers.
    title["PasswordHash"] = {{"OpsLimit", 1}, {"MemLimitKiB", 8}};
    // Tests register and log in many players from one address; the tests of these limits
    // set their own.
    title["LoginRateLimit"] = {{"PerAccountAndAddress", {{"PerMinute", 0}}},
                               {"PerAccount", {{"PerMinute", 0}}},
                               {"PerAddress", {{"PerMinute", 0}}},
                               {"RegistrationsPerAddress", {{"PerMinute", 0}}}};
    // The edit runs last, so it can replace the values set above, for example with a
    // LoginRateLimit of its own.
    if (edit) edit(title);
    return title;
}

TestServer::TestServer(const std::function<void(json&)>& editTitle, const std::string& dbPath,
                       const std::function<void(backend::BackendServerOptions&)>& editOptions)
    : nowMs_(backend::systemNowMs()) {
    const std::string titlePath = dir_.file("title.json");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the server is given its path.
    std::ofstream(titlePath) << testTitle(editTitle).dump(2);
    backend::BackendServerOptions options;
    options.dbPath = testDatabase(dir_, dbPath);
    // Kept for queryInteger() before editOptions runs, so an edit must leave dbPath alone or the
    // two would look at different databases.
    database_ = options.dbPath;
    options.titlePath = titlePath;
    options.ioThreads = 2;
    options.workerThreads = 64;
    // The server calls this while the test may be moving the clock, hence the atomic. It captures
    // `this`, so the fixture has to stay at one address for as long as the server lives.
    options.clock = [this] { return nowMs_.load(); };
    // Comes after the defaults so a test can undo them, as when it sets both thread counts to 0 to
    // get the server's own choice.
    if (editOptions) editOptions(options);
    server_ = std::make_unique<backend::BackendServer>(options);
    port_ = server_->start();
    baseUrl_ = server_->baseUrl();
}

TestServer::~TestServer() {
    // Stops the server while every member still exists. Members then go in reverse order: server_
    // before nowMs_, which its clock reads, and dir_ with the files last.
    server_->stop();
}

std::int64_t TestServer::queryInteger(const std::string& sql) const {
    if (testingPostgres()) return PostgresCluster::queryInteger(database_, sql);
    sqlite3* db = nullptr;
    sqlite3_open(database_.c_str(), &db);
    sqlite3_stmt* query = nullptr;
    // A statement that yields no row counts as failed as well, so a result of 0 is always a value
    // the query returned.
    const bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) == SQLITE_OK &&
                    sqlite3_step(query) == SQLITE_ROW;
    const std::int64_t value = ok ? sqlite3_column_int64(query, 0) : 0;
    // Copied before the connection closes, because the message's memory belongs to it.
    const std::string error = sqlite3_errmsg(db);
    sqlite3_finalize(query);
    sqlite3_close(db);
    if (!ok) throw std::runtime_error("query failed: " + error);
    return value;
}

Reply TestServer::post(const std::string& name, const std::string& body, const std::string& ticket,
                       const std::string& ticketHeader, const std::string& requestId) {
    httplib::Client client("127.0.0.1", port_);
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace(ticketHeader, ticket);
    if (!requestId.empty()) headers.emplace("X-Request-Id", requestId);
    auto result = client.Post(("/Client/" + name).c_str(), headers, body, "application/json");
    Reply reply;
    if (!result) return reply;  // status 0: no reply
    reply.status = result->status;
    // Parsing without exceptions turns a body that is not JSON into a discarded value, so the test
    // can still check the status.
    reply.body = json::parse(result->body, nullptr, false);
    reply.retryAfter = result->get_header_value("Retry-After");
    return reply;
}

Reply TestServer::call(const std::string& name, const json& request, const std::string& ticket) {
    return post(name, request.dump(), ticket);
}

Reply TestServer::callFrom(const std::string& address, const std::string& name, const json& request,
                           const std::string& ticket) {
    RawConnection connection(port_, address);
    Reply reply;
    if (!connection.send(rawCall(name, request.dump(), ticket))) return reply;
    const std::string bytes = connection.receive(std::chrono::seconds(30));
    reply.status = statusOf(bytes);
    // The blank line ends the headers; the body starts 4 bytes further on, after both line breaks.
    const auto headerEnd = bytes.find("\r\n\r\n");
    if (reply.status == 0 || headerEnd == std::string::npos) return reply;
    reply.body = json::parse(bytes.substr(headerEnd + 4), nullptr, false);
    const std::string header = bytes.substr(0, headerEnd);
    // 13 is the length of "Retry-After: ", so "Retry-After: 30\r\n" gives "30". If it is the last
    // header, no line break follows within `header` and substr stops at the end of the text.
    const auto retry = header.find("Retry-After: ");
    if (retry != std::string::npos)
        reply.retryAfter = header.substr(retry + 13, header.find("\r\n", retry) - retry - 13);
    return reply;
}

Player TestServer::registerPlayer(const std::string& name, const std::string& displayName) {
    json request = {{"TitleId", "VANTOR"},
                    {"Email", name + "@example.com"},
                    {"Username", name},
                    {"Password", "secret-" + name}};
    if (!displayName.empty()) request["DisplayName"] = displayName;
    const Reply reply = call("RegisterPlayFabUser", request);
    // Throws so that a test does not carry on with an empty ticket and fail later for an unrelated
    // reason.
    if (reply.status != 200) throw std::runtime_error("registration failed: " + reply.body.dump());
    return {reply.data()["PlayFabId"], reply.data()["SessionTicket"]};
}

namespace {

// In the PostgreSQL pass, every test is skipped, with the reason, where PostgreSQL is not
// installed.
class PostgresEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!testingPostgres()) return;
        if (const auto reason = PostgresCluster::unavailable()) GTEST_SKIP() << *reason;
    }
};

// Initialising this constant registers the environment before main runs. GoogleTest owns the
// object from then on and deletes it itself.
const auto* const kPostgresEnvironment =
    ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

}  // namespace

}  // namespace vantor::testing
