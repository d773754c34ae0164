#pragma once
// The game's client of the backend's Client API. call() queues a request; a worker thread
// sends the requests one after another through the HttpClient; the replies wait in a queue
// until the game's frame loop calls pump() on the main thread, which runs the handlers. So
// every handler runs on the main thread, at the start of a frame, never inside call().
//
// The session ticket of the last login or registration is kept and sent as X-Authorization.

#include "engine/HttpClient.h"
#include "online/BackendError.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vantor {

class BackendClient {
public:
    using SuccessHandler = std::function<void(const nlohmann::json& data)>;
    using ErrorHandler = std::function<void(const BackendError& error)>;

    // `baseUrl` without the trailing "/Client", e.g. "http://127.0.0.1:5000". The title id goes
    // into the requests that log in, as the hosted service requires.
    BackendClient(HttpClient& http, std::string baseUrl, std::string titleId,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits for the request being sent, drops the rest; no handler runs after this.
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // `name` is the call, "GetUserData"; `request` its JSON object. Either handler may be empty.
    void call(const std::string& name, nlohmann::json request, SuccessHandler onSuccess,
              ErrorHandler onError, std::optional<std::chrono::milliseconds> timeout = {});

    // Main thread, once per frame: runs the handlers of every reply that has arrived.
    void pump();

    bool IsClientLoggedIn() const;
    // Drops the session ticket; a login still in flight will not bring it back.
    void ForgetAllCredentials();

    const std::string& baseUrl() const { return baseUrl_; }
    const std::string& titleId() const { return titleId_; }
    // Requests queued or in flight whose reply has not been delivered by pump() yet.
    int pendingCount() const;

private:
    struct Job {
        std::string name;
        nlohmann::json request;
        SuccessHandler onSuccess;
        ErrorHandler onError;
        std::chrono::milliseconds timeout;
        unsigned credentialsGeneration;  // as of call(), so a later Forget wins
    };
    struct Delivery {
        SuccessHandler onSuccess;
        ErrorHandler onError;
        nlohmann::json data;
        std::optional<BackendError> error;
    };

    void workerLoop();
    Delivery send(Job& job);

    HttpClient& http_;
    std::string baseUrl_;
    const std::string titleId_;
    const std::chrono::milliseconds timeout_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<Delivery> deliveries_;
    int pending_ = 0;
    bool stopping_ = false;
    std::string sessionTicket_;
    unsigned credentialsGeneration_ = 0;  // bumped by ForgetAllCredentials
    std::thread worker_;
};

}  // namespace vantor
