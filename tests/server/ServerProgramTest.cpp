// The vantor-backend program itself: its options, a clean exit on SIGTERM, HTTPS, and no lost
// acknowledged write when the process is killed with SIGKILL.

#include "tests/server/TestServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>

extern char** environ;

namespace vantor::testing {
namespace {

using nlohmann::json;

// vantor-backend as a child process with its stdout on a pipe.
class ServerProcess {
public:
    explicit ServerProcess(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> all = {VANTOR_BACKEND_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& arg : all)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start vantor-backend");
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }

    // The next line of stdout; empty when the program closed it or said nothing for 30 s.
    std::string readLine() {
        std::string line;
        char c;
        pollfd wait{out_, POLLIN, 0};
        while (poll(&wait, 1, 30000) > 0 && read(out_, &c, 1) == 1) {
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }

    // The port of the "listening on http://HOST:PORT" line.
    int waitUntilListening() {
        const std::string line = readLine();
        const auto colon = line.rfind(':');
        if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) return -1;
        return std::stoi(line.substr(colon + 1));
    }

    void signal(int number) { kill(pid_, number); }

    // Exit status, or -signal when a signal ended it.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

std::string writeTitle(const TempDir& dir) {
    const std::string path = dir.file("title.json");
    std::ofstream(path) << testTitle([](json& title) {
                               title["RateLimit"] = {{"RequestsPerSecond", 0}};
                           }).dump();
    return path;
}

json post(int port, const std::string& call, const json& request, const std::string& ticket = {}) {
    httplib::Client client("127.0.0.1", port);
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
    auto result =
        client.Post(("/Client/" + call).c_str(), headers, request.dump(), "application/json");
    if (!result) return json();
    return json::parse(result->body, nullptr, false);
}

TEST(ServerProgram, HelpAndVersionPrintAndExit) {
    ServerProcess help({"--help"});
    EXPECT_NE(help.readLine().find("usage: vantor-backend"), std::string::npos);
    EXPECT_EQ(help.wait(), 0);
    ServerProcess version({"--version"});
    EXPECT_EQ(version.readLine().rfind("vantor-backend ", 0), 0u);
    EXPECT_EQ(version.wait(), 0);
    ServerProcess wrong({"--colour"});
    EXPECT_EQ(wrong.wait(), 2);
}

TEST(ServerProgram, ThreadsIsRetiredAndTheEventLoopAndWorkerCountsAreOptions) {
    ServerProcess retired({"--threads", "8"});
    EXPECT_EQ(retired.wait(), 2);
    for (const char* bad : {"0", "x", "-3"}) {
        ServerProcess wrong({"--io-threads", bad});
        EXPECT_EQ(wrong.wait(), 2) << bad;
    }
    TempDir dir;
    ServerProcess server({"--port", "0", "--db", dir.file("b.db"), "--title", writeTitle(dir),
                          "--io-threads", "2", "--workers", "4", "--max-connections", "50",
                          "--max-connections-per-address", "10", "--wal-limit", "8"});
    const int port = server.waitUntilListening();
    ASSERT_GT(port, 0);
    EXPECT_EQ(post(port, "GetUserData", json::object())["error"], "NotAuthenticated");
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(), 0);
}

TEST(ServerProgram, SigtermEndsTheServerCleanly) {
    TempDir dir;
    ServerProcess server({"--port", "0", "--db", dir.file("b.db"), "--title", writeTitle(dir)});
    const int port = server.waitUntilListening();
    ASSERT_GT(port, 0);
    EXPECT_EQ(post(port, "GetUserData", json::object())["error"], "NotAuthenticated");
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(), 0);
}

TEST(ServerProgram, AcknowledgedWritesSurviveSigkillAndRestart) {
    TempDir dir;
    const std::string title = writeTitle(dir);
    const std::vector<std::string> args = {"--port",         "0",       "--db",
                                           dir.file("b.db"), "--title", title};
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
            char key[8];
            std::snprintf(key, sizeof key, "score%02d", i + 1);
            ASSERT_EQ(post(port, "UpdateUserData", {{"Data", {{key, std::to_string(i * 7)}}}},
                           ticket)["code"],
                      200);
        }
        const json bought =
            post(port, "PurchaseItem",
                 {{"ItemId", "magic3"}, {"VirtualCurrency", "RB"}, {"Price", 10}}, ticket);
        ASSERT_EQ(bought["code"], 200);
        instance = bought["data"]["Items"][0]["ItemInstanceId"];
        ASSERT_EQ(
            post(port, "UpdatePlayerStatistics",
                 {{"Statistics", {{{"StatisticName", "Vantor"}, {"Value", 777}}}}}, ticket)["code"],
            200);
        server.signal(SIGKILL);
        EXPECT_EQ(server.wait(), -SIGKILL);
    }
    ServerProcess server(args);
    const int port = server.waitUntilListening();
    ASSERT_GT(port, 0);
    // The session ticket itself was an acknowledged write.
    const json data = post(port, "GetUserData", json::object(), ticket);
    ASSERT_EQ(data["code"], 200) << data;
    EXPECT_EQ(data["data"]["DataVersion"], 60);
    ASSERT_EQ(data["data"]["Data"].size(), 60u);
    EXPECT_EQ(data["data"]["Data"]["score60"]["Value"], std::to_string(59 * 7));
    const json inventory = post(port, "GetUserInventory", json::object(), ticket);
    EXPECT_EQ(inventory["data"]["VirtualCurrency"]["RB"], 20);
    EXPECT_EQ(inventory["data"]["Inventory"][0]["ItemInstanceId"], instance);
    const json stats = post(port, "GetPlayerStatistics", json::object(), ticket);
    EXPECT_EQ(stats["data"]["Statistics"][0]["Value"], 777);
}

TEST(ServerProgram, ServesHttpsWithTheGivenCertificate) {
    TempDir dir;
    const std::string cert = dir.file("cert.pem");
    const std::string key = dir.file("key.pem");
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key +
        " -out " + cert + " 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ServerProcess server({"--port", "0", "--db", dir.file("b.db"), "--title", writeTitle(dir),
                          "--tls-cert", cert, "--tls-key", key});
    const std::string line = server.readLine();
    ASSERT_EQ(line.rfind("listening on https://127.0.0.1:", 0), 0u) << line;
    const int port = std::stoi(line.substr(line.rfind(':') + 1));

    httplib::SSLClient client("127.0.0.1", port);
    client.enable_server_certificate_verification(false);
    auto result = client.Post("/Client/RegisterPlayFabUser",
                              json{{"TitleId", "VANTOR"},
                                   {"Email", "tls@example.com"},
                                   {"Username", "tls"},
                                   {"Password", "secret-tls"}}
                                  .dump(),
                              "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    // Plain HTTP gets no reply from a TLS port.
    EXPECT_TRUE(post(port, "GetUserData", json::object()).is_null());
}

}  // namespace
}  // namespace vantor::testing
