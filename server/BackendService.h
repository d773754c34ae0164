#pragma once
// One call from request to reply, independent of the transport: find the call, check the
// session ticket and its player's request rate, parse the body, run the handler, wrap the
// result in the success or error envelope.

#include "server/ApiError.h"
#include "server/CallLimits.h"
#include "server/Clock.h"
#include "server/LimitState.h"
#include "server/ReplyCache.h"
#include "server/Store.h"
#include "server/TitleConfig.h"

#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vantor::backend {

struct ServiceReply {
    int httpStatus = 200;
    std::string body;
    std::int64_t retryAfterSeconds = 0;  // 0 = no Retry-After header
    // Not a reply yet: run the request again after this long (ServiceRequest::delayedMs
    // raised by it), without holding a thread meanwhile.
    std::int64_t rerunAfterMs = 0;
};

struct ServiceRequest {
    std::string_view callName;
    std::string ticket;  // the X-Authorization header, empty when absent
    std::string body;
    std::string clientAddress;
    std::string requestId;  // the X-Request-Id header, empty when absent
    std::int64_t delayedMs = 0;  // how long the request was held back by reruns already
};

class BackendService {
public:
    // `limits` empty: the limits' state lives in this process's memory.
    BackendService(TitleConfig title, std::unique_ptr<Store> store, Clock clock,
                   std::unique_ptr<LimitState> limits = {});

    ServiceReply handle(const ServiceRequest& request);
    // True for the calls that hash a password: they go to the hashing threads.
    static bool hashesPassword(std::string_view callName);
    // The reply of a hot read when everything it needs is in memory already (ticket, rate
    // bucket, versions, the cached reply), so an I/O thread can send it without a hand-over
    // to the workers; nullopt otherwise. Never touches the database.
    std::optional<ServiceReply> answerFromMemory(const ServiceRequest& request);
    // For a call that only writes: runs it on the store's writer in its next group commit and
    // hands the reply to `reply` (on the writer thread) once that has committed. False when
    // the call is not such a call or the store cannot take it now; then handle() it on a
    // worker. Saves the worker a wait on the commit, and the threads their hand-overs.
    bool submitGroupedWrite(ServiceRequest request, std::function<void(ServiceReply)> reply);
    // Returns once every grouped write submitted so far has been answered.
    void flushWrites() { store_->flushWrites(); }
    // For a store shared with other processes, where a hot read needs the data version from
    // the database: has the store read it together with other waiting reads
    // (Store::submitVersionedRead), then answers from memory through `reply`, or when that
    // cannot be done hands the request to `elsewhere` (to run on a worker). Both are called on
    // the store's thread. False when the request is not such a read; then go on as usual.
    bool submitVersionedRead(ServiceRequest& request, std::function<void(ServiceReply)> reply,
                             std::function<void(ServiceRequest)> elsewhere);

    // Drops expired sessions from the store and from the memory of tickets seen, and the
    // answers of request ids kept for longer than a day; the HTTP layer runs it on a timer.
    void sweepExpiredSessions();

    const TitleConfig& title() const { return title_; }
    // The service's clock (the test clock in tests), for the network-time route.
    std::int64_t now() const { return clock_(); }

    // An error envelope; also for replies the HTTP layer makes without running a call.
    static ServiceReply errorReply(ErrorName name, const std::string& message,
                                   const nlohmann::json& details = nlohmann::json());

private:
    // The player of a valid ticket. Tickets cannot be revoked before they expire, so a ticket
    // seen once is kept in memory and spares the store a lookup on every call.
    std::optional<std::string> sessionPlayer(const std::string& ticket, std::int64_t now);

    TitleConfig title_;
    std::unique_ptr<Store> store_;
    Clock clock_;
    std::unique_ptr<LimitState> limitState_;
    CallLimits limits_;
    ReplyCache replies_;
    std::shared_mutex sessionsMutex_;
    std::unordered_map<std::string, Session> sessions_;
};

}  // namespace vantor::backend
