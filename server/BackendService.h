#pragma once
// One call from request to reply, independent of the transport: find the call, check the
// session ticket and its request rate, parse the body, run the handler, wrap the result in
// the success or error envelope.

#include "server/ApiError.h"
#include "server/Clock.h"
#include "server/RateLimiter.h"
#include "server/ReplyCache.h"
#include "server/Store.h"
#include "server/TitleConfig.h"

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
};

class BackendService {
public:
    BackendService(TitleConfig title, std::unique_ptr<Store> store, Clock clock);

    // `ticket` is the X-Authorization header, empty when absent.
    ServiceReply handle(std::string_view callName, const std::string& ticket,
                        const std::string& body);

    const TitleConfig& title() const { return title_; }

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
    RateLimiter rateLimiter_;
    ReplyCache replies_;
    std::shared_mutex sessionsMutex_;
    std::unordered_map<std::string, Session> sessions_;
};

}  // namespace vantor::backend
