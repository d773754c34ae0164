#pragma once
// A proxy on loopback in front of a test server that lets every request reach the server but
// cuts the client's connection, instead of passing the reply on, from the connection's second
// request on: a kept-alive connection that dies after the server applied what came over it.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantor::testing {

class CuttingProxy {
public:
    explicit CuttingProxy(int serverPort);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy&) = delete;
    CuttingProxy& operator=(const CuttingProxy&) = delete;

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Requests passed to the server so far.
    int forwarded() const { return forwarded_; }

private:
    void acceptLoop();
    void serve(int client);

    int serverPort_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> forwarded_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<int> sockets_;
};

}  // namespace vantor::testing
