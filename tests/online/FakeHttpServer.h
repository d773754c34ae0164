#pragma once
// A small HTTP server on 127.0.0.1 for the client's tests: each path answers with the status and
// body it is given, however odd, or never answers at all (the connection stays open and silent
// until the server stops).

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantor::testing {

class FakeHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        bool silent = false;  // accept, read the request, never answer
    };

    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    // The reply for a path ("/Client/GetUserData"); a path with none answers 404 with no body.
    void route(const std::string& path, Reply reply);
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Requests read so far (whole, as received), answered or not.
    int requestsSeen() const { return requests_.load(); }

private:
    void acceptLoop();
    void serve(int connection);

    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace vantor::testing
