// The vantor-backend program itself: its options, a clean exit on SIGTERM, HTTPS, and no lost
// acknowledged write when the process is killed with SIGKILL.

#include "server/TlsContext.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TestServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <fstream>

namespace vantor::testing {
namespace {

using nlohmann::json;

// Writes the title configuration the server tests here pass as --title. The zero RequestsPerSecond
// keeps the more than sixty back-to-back posts of the SIGKILL test from being refused, which would
// fail its checks for code 200. The stream is a temporary, so the file is flushed and closed at
// the end of that statement, before a child process can open the path.
std::string writeTitle(const TempDir& dir) {
    const std::string path = dir.file("title.json");
    std::ofstream(path) << testTitle([](json& title) {
                               title["RateLimit"] = {{"RequestsPerSecond", 0}};
                               clientWrittenStatistics(title);  // the writes it kills
                           }).dump();
    return path;
}

TEST(ServerProgram, HelpAndVersionPrintAndExit) {
    ServerProcess help({"--help"});
    EXPECT_NE(help.readLine().find("usage: vantor-backend"), std::string::npos);
    EXPECT_EQ(help.wait(), 0);
    ServerProcess version({"--version"});
    EXPECT_EQ(version.readLine().rfind("vantor-backend ", 0), 0u);
    EXPECT_EQ(version.wait(), 0);
    // An unknown option is a usage error with status 2, distinct from the 1 of a failed start in
    // the TLS file test.
    ServerProcess wrong({"--colour"});
    EXPECT_EQ(wrong.wait(), 2);
}

TEST(ServerProgram, ThreadsIsRetiredAndTheEventLoopAndWorkerCountsAreOptions) {
    // The value 8 would be a sensible count, so the refusal is for the option itself.
    ServerProcess retired({"--threads", "8"});
    EXPECT_EQ(retired.wait(), 2);
    // Zero, a word and a negative number: a count must be a positive integer.
    for (const char* bad : {"0", "x", "-3"}) {
        ServerProcess wrong({"--io-threads", bad});
        EXPECT_EQ(wrong.wait(), 2) << bad;
    }
    TempDir dir;
    // Port 0 lets the system pick a free port, so the real one has to be read from the listening
    // line before the first post.
    ServerProcess server({"--port", "0", "--db", dir.file("b.db"), "--title", writeTitle(dir),
                          "--io-threads", "2", "--workers", "4", "--max-connections", "50",
                          "--max-connections-per-address", "10", "--wal-limit", "8"});
    const int port = server.waitUntilListening();
    ASSERT_GT(port, 0);
    // A call without a ticket is enough here: an error reply, unlike null, shows that a request
    // went through the server and back.
    EXPECT_EQ(post(port, "GetUserData", json::object())["error"], "NotAuthenticated");
    server.signal(SIGTERM);
    // wait() gives -SIGTERM when the signal itself ends the process, so 0 means the program
    // handled it and returned normally.
    EXPECT_EQ(server.wait(), 0);
}

TEST(ServerProgram, SigtermEndsTheServerCleanly) {
    TempDir dir;
    ServerProcess server(
        {"--port", "0", "--db", testDatabase(dir, dir.file("b.db")), "--title", writeTitle(dir)});
    const int port = server.waitUntilListening();
    ASSERT_GT(port, 0);
    EXPECT_EQ(post(port, "GetUserData", json::object())["error"], "NotAuthenticated");
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(), 0);
}

TEST(ServerProgram, AcknowledgedWritesSurviveSigkillAndRestart) {
    TempDir dir;
    const std::string title = writeTitle(dir);
    // Both processes get the same database and title, so the second start finds what the first one
    // stored. The port is 0 each time and may differ, so it is read again after the restart.
    const std::vector<std::string> args = {
        "--port", "0", "--db", testDatabase(dir, dir.file("b.db")), "--title", title};
    std::string ticket;
    std::string instance;
    {
        ServerProcess server(args);
        const int port = server.waitUntilListening();
        ASSERT_GT(port, 0);
        const json registered = post(port, "RegisterPlayFabUser",
                                     {{"TitleId", "VANTOR"},
                                      {"Email", "kai@example.com"},
                                      {"Username", "kai"},
                                      {"Password", "secret-kai"}});
        ticket = registered["data"]["SessionTicket"];
        for (int i = 0; i < 60; ++i) {
            // Exactly large enough: five letters, two digits and the terminating zero. A count
            // above 99 would be cut short by snprintf, and keys would collide.
            char key[8];
            std::snprintf(key, sizeof key, "score%02d", i + 1);
            // post() returns only with the reply, so each write is acknowledged before the next
            // one starts. The last round, i = 59, stores score60 = 413.
            ASSERT_EQ(post(port, "UpdateUserData", {{"Data", {{key, std::to_string(i * 7)}}}},
                           ticket)["code"],
                      200);
        }
        const json bought =
            post(port, "PurchaseItem",
                 {{"ItemId", "magic3"}, {"VirtualCurrency", "RB"}, {"Price", 10}}, ticket);
        ASSERT_EQ(bought["code"], 200);
        // Kept outside the block to check after the restart that it is the same purchase, not
        // merely an item of the same kind.
        instance = bought["data"]["Items"][0]["ItemInstanceId"];
        ASSERT_EQ(
            post(port, "UpdatePlayerStatistics",
                 {{"Statistics", {{{"StatisticName", "Vantor"}, {"Value", 777}}}}}, ticket)["code"],
            200);
        // Sent straight after the last acknowledgement. SIGKILL cannot be caught, so whatever the
        // server had put off until shutdown would be missing below.
        server.signal(SIGKILL);
        // Also makes sure the first process is gone before the second opens the same database.
        EXPECT_EQ(server.wait(), -SIGKILL);
    }
    ServerProcess server(args);
    const int port = server.waitUntilListening();
    ASSERT_GT(port, 0);
    // The session ticket itself was an acknowledged write.
    const json data = post(port, "GetUserData", json::object(), ticket);
    ASSERT_EQ(data["code"], 200) << data;
    // Each of the 60 updates raised the version by one from 0, so a lost or repeated write would
    // show here as well as in the number of keys.
    EXPECT_EQ(data["data"]["DataVersion"], 60);
    ASSERT_EQ(data["data"]["Data"].size(), 60u);
    EXPECT_EQ(data["data"]["Data"]["score60"]["Value"], std::to_string(59 * 7));
    const json inventory = post(port, "GetUserInventory", json::object(), ticket);
    // The test title's deposit of 30 rubies less the price of 10.
    EXPECT_EQ(inventory["data"]["VirtualCurrency"]["RB"], 20);
    EXPECT_EQ(inventory["data"]["Inventory"][0]["ItemInstanceId"], instance);
    const json stats = post(port, "GetPlayerStatistics", json::object(), ticket);
    EXPECT_EQ(stats["data"]["Statistics"][0]["Value"], 777);
}

TEST(ServerProgram, ServesHttpsWithTheGivenCertificate) {
    TempDir dir;
    const TestCertificate tls = makeTestCertificate(dir);
    ServerProcess server({"--port", "0", "--db", testDatabase(dir, dir.file("b.db")), "--title",
                          writeTitle(dir), "--tls-cert", tls.cert, "--tls-key", tls.key});
    const std::string line = server.readLine();
    ASSERT_EQ(line.rfind("listening on https://127.0.0.1:", 0), 0u) << line;
    // The last colon is the one before the port; the first belongs to the scheme.
    const int port = std::stoi(line.substr(line.rfind(':') + 1));

    httplib::SSLClient client("127.0.0.1", port);
    // Without this the client would check the test certificate against the system's trusted
    // authorities. The test shows that the port speaks HTTPS, not that a client would accept the
    // certificate.
    client.enable_server_certificate_verification(false);
    auto result = client.Post("/Client/RegisterPlayFabUser",
                              json{{"TitleId", "VANTOR"},
                                   {"Email", "tls@example.com"},
                                   {"Username", "tls"},
                                   {"Password", "secret-tls"}}
                                  .dump(),
                              "application/json");
    // The result is empty when the connection or handshake failed, so it must be checked before it
    // is dereferenced.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    // Plain HTTP gets no reply from a TLS port.
    EXPECT_TRUE(post(port, "GetUserData", json::object()).is_null());

    // TLS 1.2 offers forward-secret AEAD suites only; TLS 1.3 as the library has it.
    auto handshakes = [&](const std::string& protocol) {
        // Needs the openssl tool on the PATH. Empty input makes s_client quit once connected, and
        // its exit status is 0 only if the handshake succeeded.
        const std::string command = "openssl s_client -connect 127.0.0.1:" + std::to_string(port) +
                                    " " + protocol + " </dev/null >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    };
    EXPECT_TRUE(handshakes("-tls1_2 -cipher ECDHE-RSA-AES128-GCM-SHA256"));
    EXPECT_TRUE(handshakes("-tls1_2 -cipher ECDHE-RSA-CHACHA20-POLY1305"));
    EXPECT_TRUE(handshakes("-tls1_3"));
    // The first two refused suites use plain RSA key exchange and so lack forward secrecy, though
    // the second is AEAD. The third has ECDHE but uses CBC with an HMAC, so it is not AEAD.
    EXPECT_FALSE(handshakes("-tls1_2 -cipher AES128-SHA"));
    EXPECT_FALSE(handshakes("-tls1_2 -cipher AES256-GCM-SHA384"));
    EXPECT_FALSE(handshakes("-tls1_2 -cipher ECDHE-RSA-AES128-SHA"));
    EXPECT_FALSE(handshakes("-tls1_1"));
}

TEST(ServerProgram, ATlsFileThatIsNotARegularFileStopsTheStartWithAMessage) {
    TempDir dir;
    const TestCertificate tls = makeTestCertificate(dir);
    const std::string fifo = dir.file("fifo.pem");
    // Opening a FIFO for reading blocks until some process opens it for writing, and none does
    // here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // In process, for the message; /dev/zero would otherwise be read without end.
    struct Case {
        // The text in says need only occur somewhere in the message. The last case passes a key as
        // the certificate: it is a regular file, so it gets past the file type check and must fail
        // on its content.
        std::string cert, key, says;
    } cases[] = {
        {fifo, tls.key, "certificate " + fifo + ": is not a regular file"},
        {tls.cert, fifo, "key " + fifo + ": is not a regular file"},
        {"/dev/zero", tls.key, "certificate /dev/zero: is not a regular file"},
        {dir.path(), tls.key, "is not a regular file"},
        {dir.file("missing.pem"), tls.key, "No such file"},
        {tls.key, tls.key, "certificate " + tls.key},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cert + " / " + c.key);
        try {
            backend::makeTlsContext(c.cert, c.key);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
    // The program says so and exits instead of waiting for a writer to the FIFO.
    ServerProcess server({"--port", "0", "--db", testDatabase(dir, dir.file("b.db")), "--title",
                          writeTitle(dir), "--tls-cert", fifo, "--tls-key", tls.key});
    EXPECT_EQ(server.readLine(), "");  // at its exit, or after 30 s of nothing
    server.signal(SIGKILL);            // so a program that hangs fails instead of blocking
    // An exited child keeps its status until it is waited for, so the SIGKILL does not change a 1,
    // whereas a program that hung gives -SIGKILL.
    EXPECT_EQ(server.wait(), 1);
}

}  // namespace
}  // namespace vantor::testing
