#include "tests/server/ServerProcess.h"

#include <httplib.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <stdexcept>

extern char** environ;

namespace vantor::testing {

ServerProcess::ServerProcess(const std::vector<std::string>& args)
    : ServerProcess(VANTOR_BACKEND_PROGRAM, args) {}

ServerProcess::ServerProcess(const std::string& program, const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + program);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end still open, a read would never see end of file after
    // the child exits.
    close(fds[1]);
    out_ = fds[0];
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(out_);
}

std::string ServerProcess::readLine() {
    std::string line;
    char c;
    pollfd wait{out_, POLLIN, 0};
    // One byte per read leaves what follows the newline in the pipe for the next call. The 30 s
    // limit starts again with each byte.
    while (poll(&wait, 1, 30000) > 0 && read(out_, &c, 1) == 1) {
        if (c == '\n') return line;
        line += c;
    }
    return line;
}

int ServerProcess::waitUntilListening() {
    const std::string line = readLine();
    const auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) return -1;
    return std::stoi(line.substr(colon + 1));
}

void ServerProcess::signal(int number) {
    kill(pid_, number);
}

int ServerProcess::wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    // The id may be reused once the child is reaped, so the destructor must not signal it.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

nlohmann::json post(int port, const std::string& call, const nlohmann::json& request,
                    const std::string& ticket, const std::string& requestId) {
    httplib::Client client("127.0.0.1", port);
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
    if (!requestId.empty()) headers.emplace("X-Request-Id", requestId);
    auto result =
        client.Post(("/Client/" + call).c_str(), headers, request.dump(), "application/json");
    if (!result) return nlohmann::json();
    return nlohmann::json::parse(result->body, nullptr, false);
}

}  // namespace vantor::testing
