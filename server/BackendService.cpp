#include "server/BackendService.h"

#include "server/ApiError.h"
#include "server/Calls.h"
#include "server/Credentials.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace vantor::backend {

namespace {

using nlohmann::json;

}  // namespace

BackendService::BackendService(TitleConfig title, std::unique_ptr<Store> store, Clock clock)
    : title_(std::move(title)),
      store_(std::move(store)),
      clock_(clock ? std::move(clock) : Clock(systemNowMs)),
      rateLimiter_(title_.rateLimit) {
    initCrypto();
}

ServiceReply BackendService::errorReply(ErrorName name, const std::string& message,
                                        const json& details) {
    return {errorInfo(name).httpStatus, errorEnvelope(name, message, details).dump()};
}

ServiceReply BackendService::handle(std::string_view callName, const std::string& ticket,
                                    const std::string& body) {
    const CallEntry* call = findCall(callName);
    if (!call) return errorReply(ErrorName::NotFound, "Unknown API call");
    try {
        CallContext context{title_, *store_, clock_(), {}};
        if (call->needsSession) {
            if (ticket.empty())
                return errorReply(ErrorName::NotAuthenticated,
                                  "This API method does not allow anonymous callers.");
            const auto player = store_->findSession(sessionTicketDigest(ticket), context.now);
            if (!player)
                return errorReply(ErrorName::InvalidSessionTicket,
                                  "The session ticket is invalid or has expired.");
            context.playerId = *player;
            if (!rateLimiter_.allow(ticket, context.now))
                return errorReply(ErrorName::APIClientRequestRateLimitExceeded,
                                  "The client has exceeded its request rate limit.");
        }

        // An empty body is an empty request; anything else must be one JSON object.
        json request = json::object();
        if (body.find_first_not_of(" \t\r\n") != std::string::npos) {
            request = json::parse(body, nullptr, false);
            if (request.is_discarded() || !request.is_object())
                return errorReply(ErrorName::InvalidRequest, "The request body is not a JSON object.");
        }
        const json data = call->handler(context, request);
        // The success envelope is written by hand so the data is serialised only once.
        return {200, R"({"code":200,"status":"OK","data":)" +
                         data.dump(-1, ' ', false, json::error_handler_t::replace) + "}"};
    } catch (const ApiError& error) {
        return errorReply(error.name(), error.what(), error.details());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantor-backend: %.*s failed: %s\n", static_cast<int>(callName.size()),
                     callName.data(), error.what());
        return errorReply(ErrorName::InternalServerError, "Internal server error");
    }
}

}  // namespace vantor::backend
