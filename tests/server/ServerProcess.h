#pragma once
// vantor-backend (or another test program) as a child process with its stdout on a pipe, and
// a one-call client for the backend.

#include <nlohmann/json.hpp>

#include <sys/types.h>
#include <string>
#include <vector>

namespace vantor::testing {

class ServerProcess {
public:
    explicit ServerProcess(const std::vector<std::string>& args);
    ServerProcess(const std::string& program, const std::vector<std::string>& args);
    ~ServerProcess();  // kills the program if it still runs
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // The next line of stdout; empty when the program closed it or said nothing for 30 s.
    std::string readLine();
    // The port of the "listening on http://HOST:PORT" line, -1 without one.
    int waitUntilListening();
    void signal(int number);
    // Exit status, or -signal when a signal ended it.
    int wait();

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// POST /Client/<call> to the server on 127.0.0.1:port, with an X-Request-Id when one is
// given; null when no reply came.
nlohmann::json post(int port, const std::string& call, const nlohmann::json& request,
                    const std::string& ticket = {}, const std::string& requestId = {});

}  // namespace vantor::testing
