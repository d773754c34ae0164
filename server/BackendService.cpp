/*
 * Runs API calls against the store and turns results and errors into JSON envelopes. handle() does
 * the whole call on the calling thread; answerFromMemory() tries a read from memory and gives up
 * with nullopt whenever handle() has to decide. The two submit functions queue that same work with
 * the store, and false tells the caller to go the usual way. Threads share the ticket map
 * sessions_ under sessionsMutex_: handle() fills it through sessionPlayer(), while the memory
 * paths only read it.
 */
#include "server/BackendService.h"

#include "server/ApiError.h"
#include "server/Calls.h"
#include "server/Credentials.h"
#include "server/MemoryLimitState.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace vantor::backend {

namespace {

using nlohmann::json;

// How long the answer of a request sent with an X-Request-Id is kept for its repeats.
constexpr std::int64_t kRequestIdKeptMs = 24 * 3600 * 1000;

}  // namespace

// limits_ is built from the members title_ and *limitState_, as the parameters are moved from by
// then; both must stay declared before it in the class. An empty clock or limits falls back to the
// system clock or to in-process state.
BackendService::BackendService(TitleConfig title, std::unique_ptr<Store> store, Clock clock,
                               std::unique_ptr<LimitState> limits)
    : title_(std::move(title)),
      store_(std::move(store)),
      clock_(clock ? std::move(clock) : Clock(systemNowMs)),
      limitState_(limits ? std::move(limits) : std::make_unique<MemoryLimitState>()),
      limits_(title_, *limitState_) {
    initCrypto();
}

void BackendService::sweepExpiredSessions() {
    const std::int64_t now = clock_();
    store_->deleteExpiredSessions(now);
    store_->deleteExpiredRequestIds(now);
    store_->deleteExpiredGames(now);
    // Locked only after the database work, so calls can still look up tickets during it.
    std::unique_lock lock(sessionsMutex_);
    std::erase_if(sessions_, [&](const auto& entry) { return entry.second.expires <= now; });
}

ServiceReply BackendService::errorReply(ErrorName name, const std::string& message,
                                        const json& details) {
    return {errorInfo(name).httpStatus, errorEnvelope(name, message, details).dump()};
}

std::optional<std::string> BackendService::sessionPlayer(const std::string& ticket,
                                                         std::int64_t now) {
    {
        std::shared_lock lock(sessionsMutex_);
        auto found = sessions_.find(ticket);
        if (found != sessions_.end() && found->second.expires > now) return found->second.playerId;
    }
    // The store is asked by digest; the raw ticket is the key only in this process's memory. No
    // lock is held during the query, so two threads may both miss the same ticket, and the later
    // one simply writes the entry again.
    auto session = store_->findSession(sessionTicketDigest(ticket), now);
    if (!session) return std::nullopt;
    std::unique_lock lock(sessionsMutex_);
    constexpr std::size_t kMaxCachedSessions = 100000;
    // Empties the whole map at the bound instead of choosing what to evict. That costs each live
    // ticket one more store lookup.
    if (sessions_.size() >= kMaxCachedSessions) sessions_.clear();
    sessions_[ticket] = *session;
    return session->playerId;
}

std::optional<ServiceReply> BackendService::answerFromMemory(const ServiceRequest& request) {
    if (request.ticket.empty()) return std::nullopt;
    const CallEntry* call = findCall(request.callName);
    if (!call || !call->memoryHandler) return std::nullopt;
    const std::int64_t now = clock_();
    std::string playerId;
    {
        std::shared_lock lock(sessionsMutex_);
        auto found = sessions_.find(request.ticket);
        // Unknown here does not mean invalid: handle() asks the store and makes the error reply if
        // one is due.
        if (found == sessions_.end() || found->second.expires <= now) return std::nullopt;
        playerId = found->second.playerId;
    }
    json body = json::object();
    if (request.body.find_first_not_of(" \t\r\n") != std::string::npos) {
        body = json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return std::nullopt;
    }
    try {
        CallContext context{
            title_, *store_, now, playerId, replies_, limits_, request.clientAddress};
        const auto data = call->memoryHandler(context, body);
        if (!data) return std::nullopt;
        // Counted only once the reply is certain, so a miss is not counted twice. A shared
        // limit that would need its database sends the call the usual way.
        const auto wait = limits_.requestAtOnce(playerId, now);
        if (!wait) return std::nullopt;
        // An empty wait means the limit cannot be judged here, 0 lets the call pass, and anything
        // else is refused with that wait.
        if (*wait)
            throw ApiError::rateLimited("The client has exceeded its request rate limit.", *wait);
        return ServiceReply{200, R"({"code":200,"status":"OK","data":)" + *data + "}"};
    } catch (const ApiError& error) {
        ServiceReply reply = errorReply(error.name(), error.what(), error.details());
        reply.retryAfterSeconds = error.retryAfterSeconds();
        return reply;
    }
}

bool BackendService::submitVersionedRead(ServiceRequest& request,
                                         std::function<void(ServiceReply)> reply,
                                         std::function<void(ServiceRequest)> elsewhere) {
    if (request.ticket.empty()) return false;
    const CallEntry* call = findCall(request.callName);
    if (!call || !call->memoryHandler) return false;
    std::string playerId;
    {
        std::shared_lock lock(sessionsMutex_);
        auto found = sessions_.find(request.ticket);
        if (found == sessions_.end() || found->second.expires <= clock_()) return false;
        playerId = found->second.playerId;
    }
    // Shared so that the request can be taken back below if the store refuses it. callName is only
    // a view, so its text must outlive the queued read.
    auto owned = std::make_shared<ServiceRequest>(std::move(request));
    const bool taken = store_->submitVersionedRead(
        playerId, [this, owned, reply = std::move(reply), elsewhere]() mutable {
            // The ticket may have expired or left the map while the read waited, so it is looked
            // up again here.
            if (auto answer = answerFromMemory(*owned))
                reply(std::move(*answer));
            else
                elsewhere(std::move(*owned));
        });
    if (!taken) request = std::move(*owned);  // the caller goes on with it
    return taken;
}

bool BackendService::submitGroupedWrite(ServiceRequest request,
                                        std::function<void(ServiceReply)> reply) {
    const CallEntry* call = findCall(request.callName);
    if (!call || !call->groupedWrite) return false;
    // Filled by the call inside the group and sent only after the commit, so no client hears of a
    // success that was then undone.
    auto answer = std::make_shared<ServiceReply>();
    auto owned = std::make_shared<ServiceRequest>(std::move(request));
    return store_->submitGroupedWrite(
        {[this, owned, answer] { *answer = handle(*owned); },
         [answer, reply = std::move(reply)](std::exception_ptr failed) {
             // The commit failed: whatever the call answered was undone.
             if (failed)
                 reply(errorReply(ErrorName::InternalServerError, "Internal server error"));
             else
                 reply(std::move(*answer));
         }});
}

// An unknown name gives false; it is handle() that answers NotFound.
bool BackendService::hashesPassword(std::string_view callName) {
    const CallEntry* call = findCall(callName);
    return call && call->hashesPassword;
}

ServiceReply BackendService::handle(const ServiceRequest& serviceRequest) {
    const std::string_view callName = serviceRequest.callName;
    const std::string& ticket = serviceRequest.ticket;
    const std::string& body = serviceRequest.body;
    const CallEntry* call = findCall(callName);
    if (!call) return errorReply(ErrorName::NotFound, "Unknown API call");
    try {
        // The player id stays empty for calls that need no session. The time is read once, so
        // ticket, rate limit and handler all judge by the same instant.
        CallContext context{
            title_, *store_, clock_(), {}, replies_, limits_, serviceRequest.clientAddress};
        context.delayedMs = serviceRequest.delayedMs;
        if (call->needsSession) {
            if (ticket.empty())
                return errorReply(ErrorName::NotAuthenticated,
                                  "This API method does not allow anonymous callers.");
            const auto player = sessionPlayer(ticket, context.now);
            if (!player)
                return errorReply(ErrorName::InvalidSessionTicket,
                                  "The session ticket is invalid or has expired.");
            context.playerId = *player;
            // Comes after the ticket check because the limit counts per player, and before parsing
            // so that malformed bodies count too. A wait of 0 lets the call go on.
            if (const auto wait = limits_.request(context.playerId, context.now))
                throw ApiError::rateLimited("The client has exceeded its request rate limit.",
                                            wait);
        }

        // An empty body is an empty request; anything else must be one JSON object.
        json request = json::object();
        // Spaces and line breaks alone count as empty and give {}; an array such as [1] is
        // refused.
        if (body.find_first_not_of(" \t\r\n") != std::string::npos) {
            request = json::parse(body, nullptr, false);
            if (request.is_discarded() || !request.is_object())
                return errorReply(ErrorName::InvalidRequest,
                                  "The request body is not a JSON object.");
        }
        // The handler's answer, an error of its own included: what a repeat is answered with.
        auto run = [&]() -> ServiceReply {
            // Only ApiError becomes an answer here. CallDelayed and other exceptions leave run()
            // without one, so store_->once() is handed no answer to keep for them.
            try {
                const std::string data = call->serialisedHandler
                                             ? call->serialisedHandler(context, request)
                                             : serialise(call->handler(context, request));
                // The success envelope is written by hand so the data is serialised only once.
                return {200, R"({"code":200,"status":"OK","data":)" + data + "}"};
            } catch (const ApiError& error) {
                ServiceReply reply = errorReply(error.name(), error.what(), error.details());
                reply.retryAfterSeconds = error.retryAfterSeconds();
                return reply;
            }
        };
        if (!call->takesRequestId || serviceRequest.requestId.empty()) return run();
        // The digest tells a true repeat from an id used again for another call or body. It is
        // taken over the parsed JSON, whose keys nlohmann sorts, so {"b":1, "a":2} and
        // {"a":2,"b":1} match. The last field is the expiry, 86,400,000 ms after now.
        const RequestIdKey key{context.playerId, serviceRequest.requestId,
                               digestHex(std::string(callName) + '\n' + request.dump()),
                               context.now, context.now + kRequestIdKeptMs};
        const OnceResult once = store_->once(key, [&] {
            ServiceReply reply = run();
            return StoredAnswer{reply.httpStatus, std::move(reply.body)};
        });
        if (once.status == OnceStatus::Reused)
            return errorReply(ErrorName::RequestIdReused,
                              "This X-Request-Id came with another request in the last 24 hours.");
        return {once.answer.httpStatus, once.answer.body};
    } catch (const ApiError& error) {
        // Reached by the rate limit thrown above; a handler's own ApiError was already turned into
        // a reply by run().
        ServiceReply reply = errorReply(error.name(), error.what(), error.details());
        reply.retryAfterSeconds = error.retryAfterSeconds();
        return reply;
    } catch (const CallDelayed& delayed) {
        // The status keeps its default of 200 and the body is empty, so the caller must look at
        // rerunAfterMs before sending anything.
        ServiceReply reply;
        reply.rerunAfterMs = delayed.ms;
        return reply;
    } catch (const std::exception& error) {
        // A string_view need not end in a null byte, hence the explicit length. The cause goes to
        // the log only; the client gets a general message.
        std::fprintf(stderr, "vantor-backend: %.*s failed: %s\n", static_cast<int>(callName.size()),
                     callName.data(), error.what());
        return errorReply(ErrorName::InternalServerError, "Internal server error");
    }
}

}  // namespace vantor::backend
