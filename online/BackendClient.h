#pragma once
// The game's client of the backend's Client API. call() starts the request through the
// HttpClient, where it runs side by side with the others; the replies wait in a queue until the
// game's frame loop calls pump() on the main thread, which runs the handlers. So every handler
// runs on the main thread, at the start of a frame, never inside call().
//
// Whatever a server sends — an error body of any shape, HTML, nothing — ends in the success
// handler with the reply's data or in the error handler with a BackendError; nothing it sends
// throws.
//
// The session ticket of the last login or registration is kept and sent as X-Authorization,
// and the player id the same reply names, so the game can tell which account is signed in.

#include "engine/HttpClient.h"
#include "online/BackendError.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace vantor {

class BackendClient {
public:
    using SuccessHandler = std::function<void(const nlohmann::json& data)>;
    using ErrorHandler = std::function<void(const BackendError& error)>;

    static constexpr std::chrono::milliseconds kDefaultTimeout = std::chrono::seconds(10);

    // `baseUrl` without the trailing "/Client", e.g. "http://127.0.0.1:5000". The title id goes
    // into the requests that log in, as the hosted service requires. `timeout` bounds each
    // call that names none of its own.
    BackendClient(HttpClient& http, std::string baseUrl, std::string titleId,
                  std::chrono::milliseconds timeout = kDefaultTimeout);
    // Cancels what is in flight without waiting for it; no handler runs after this.
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // `name` is the call, "GetUserData"; `request` its JSON object. Either handler may be empty.
    // `timeout` replaces the client's own for this call. A change of rubies or items
    // (AddUserVirtualCurrency, SubtractUserVirtualCurrency, PurchaseItem, ConsumeItem) may carry
    // a `requestId` (newRequestId()), sent as X-Request-Id: the server applies the change once
    // however often it arrives and answers every repeat with the first answer, for a day. Send
    // one id per intended change and the same id on every retry of it. Without one, the change
    // is never sent twice by the transport either (it goes on a connection of its own).
    void call(const std::string& name, nlohmann::json request, SuccessHandler onSuccess,
              ErrorHandler onError, std::optional<std::chrono::milliseconds> timeout = {},
              const std::string& requestId = {});

    // A new request id: 128 random bits as hex, never the same twice.
    static std::string newRequestId();

    // Main thread, once per frame: runs the handlers of every reply that has arrived.
    void pump();

    bool IsClientLoggedIn() const;
    // The player id ("PlayFabId") of the login that gave the session ticket; empty while none
    // is signed in or when the reply named none.
    std::string signedInPlayerId() const;
    // Drops the session ticket and the player id; a login still in flight will not bring them
    // back.
    void ForgetAllCredentials();

    const std::string& baseUrl() const { return baseUrl_; }
    // The HTTP client the calls go through (a second client of the same server shares it).
    HttpClient& http() const { return http_; }
    const std::string& titleId() const { return titleId_; }
    std::chrono::milliseconds timeout() const { return timeout_; }
    // Requests in flight whose reply has not been delivered by pump() yet.
    int pendingCount() const;
    // For scripts that lose replies: from now on each reply that arrives ends as a transport
    // failure, as when the connection dies after the server answered.
    void loseReplies(bool lose);

private:
    struct Delivery {
        std::string apiName;
        SuccessHandler onSuccess;
        ErrorHandler onError;
        nlohmann::json data;
        std::optional<BackendError> error;
    };
    // What the HTTP client's thread and the main thread share. The requests' `done` handlers
    // hold it, not the client, so a reply that ends after the client is gone finds it closed.
    struct Shared {
        mutable std::mutex mutex;
        std::deque<Delivery> deliveries;
        std::set<HttpRequestId> inFlight;
        int pending = 0;
        bool closed = false;
        std::string sessionTicket;
        std::string playerId;                // of the login that gave the ticket
        unsigned credentialsGeneration = 0;  // bumped by ForgetAllCredentials
        bool loseReplies = false;
    };

    // The HTTP client's thread: the reply (or its absence) turned into a delivery.
    static Delivery settle(Shared& shared, Delivery delivery, const HttpResult& result, bool login,
                           unsigned credentialsGeneration);

    HttpClient& http_;
    std::string baseUrl_;
    const std::string titleId_;
    const std::chrono::milliseconds timeout_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace vantor
