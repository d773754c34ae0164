#include "online/BackendClient.h"

#include "online/ReplyShapes.h"

#include "engine/Log.h"

#include <cstdio>
#include <random>

namespace vantor {

namespace {

// The calls that answer with a new session ticket and need the title id.
bool isLoginCall(const std::string& name) {
    return name == "RegisterPlayFabUser" || name.rfind("LoginWith", 0) == 0;
}

}  // namespace

BackendClient::BackendClient(HttpClient& http, std::string baseUrl, std::string titleId,
                             std::chrono::milliseconds timeout)
    : http_(http), baseUrl_(std::move(baseUrl)), titleId_(std::move(titleId)), timeout_(timeout) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/')
        baseUrl_.pop_back();
}

BackendClient::~BackendClient() {
    std::set<HttpRequestId> inFlight;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->closed = true;
        shared_->deliveries.clear();
        inFlight.swap(shared_->inFlight);
    }
    for (HttpRequestId id : inFlight)
        http_.cancel(id);
}

std::string BackendClient::newRequestId() {
    // Ids must differ across devices and runs, so not the game's seeded generator.
    static std::mutex mutex;
    static std::mt19937_64 generator{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    std::lock_guard lock(mutex);
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(generator()),
                  static_cast<unsigned long long>(generator()));
    return text;
}

void BackendClient::call(const std::string& name, nlohmann::json request, SuccessHandler onSuccess,
                         ErrorHandler onError, std::optional<std::chrono::milliseconds> timeout,
                         const std::string& requestId) {
    if (!request.is_object()) request = nlohmann::json::object();
    const bool login = isLoginCall(name);
    if (login && !request.contains("TitleId")) request["TitleId"] = titleId_;

    Delivery delivery{"/Client/" + name, std::move(onSuccess), std::move(onError), {}, {}};
    HttpRequest http;
    http.method = "POST";
    http.url = baseUrl_ + delivery.apiName;
    http.timeout = timeout.value_or(timeout_);
    http.headers.emplace_back("Content-Type", "application/json");
    if (!requestId.empty()) {
        http.headers.emplace_back("X-Request-Id", requestId);
        http.mayArriveTwice = true;  // the server applies it once
    }
    // A text field may hold bytes that are not UTF-8; send a replacement rather than throw.
    http.body = request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    unsigned generation = 0;
    {
        std::lock_guard lock(shared_->mutex);
        if (!shared_->sessionTicket.empty())
            http.headers.emplace_back("X-Authorization", shared_->sessionTicket);
        generation = shared_->credentialsGeneration;
        ++shared_->pending;
    }

    // The id is known only once start() returns, and `done` may run before that: the handler
    // and this function meet under the mutex, whichever comes second settles the id.
    auto id = std::make_shared<std::optional<HttpRequestId>>();
    auto finished = std::make_shared<bool>(false);
    std::shared_ptr<Shared> shared = shared_;
    HttpRequestId started =
        http_.start(std::move(http), [shared, id, finished, login, generation,
                                      delivery = std::move(delivery)](HttpResult result) mutable {
            Delivery settled = settle(*shared, std::move(delivery), result, login, generation);
            std::lock_guard lock(shared->mutex);
            *finished = true;
            if (*id) shared->inFlight.erase(**id);
            if (shared->closed) return;
            shared->deliveries.push_back(std::move(settled));
        });
    std::lock_guard lock(shared_->mutex);
    *id = started;
    if (!*finished && !shared_->closed) shared_->inFlight.insert(started);
}

BackendClient::Delivery BackendClient::settle(Shared& shared, Delivery delivery,
                                              const HttpResult& result, bool login,
                                              unsigned credentialsGeneration) {
    if (!result.ok()) {
        delivery.error = BackendError::fromTransport(delivery.apiName, result.transportError);
        return delivery;
    }
    {
        std::lock_guard lock(shared.mutex);
        if (shared.loseReplies) {
            delivery.error = BackendError::fromTransport(delivery.apiName, "the reply was lost");
            return delivery;
        }
    }
    const HttpResponse& response = result.response;
    auto reply = nlohmann::json::parse(response.body, nullptr, false);
    // Success is a 200 whose body is {"data": {...}}; anything else is an error of some shape.
    if (response.status != 200 || !reply.is_object() || !reply.contains("data") ||
        !reply["data"].is_object()) {
        delivery.error = BackendError::fromReply(delivery.apiName, response.status, response.body);
        return delivery;
    }
    delivery.data = std::move(reply["data"]);
    if (login) {
        auto ticket = delivery.data.find("SessionTicket");
        if (ticket != delivery.data.end() && ticket->is_string()) {
            std::lock_guard lock(shared.mutex);
            // A ForgetAllCredentials() after this login was sent wins over its ticket.
            if (credentialsGeneration == shared.credentialsGeneration) {
                shared.sessionTicket = ticket->get<std::string>();
                const auto player = delivery.data.find("PlayFabId");
                shared.playerId = player != delivery.data.end() && player->is_string()
                                      ? player->get<std::string>()
                                      : std::string();
            }
        }
    }
    return delivery;
}

void BackendClient::pump() {
    std::deque<Delivery> ready;
    {
        std::lock_guard lock(shared_->mutex);
        ready.swap(shared_->deliveries);
        shared_->pending -= static_cast<int>(ready.size());
    }
    // Handlers may call() again; they run outside the lock.
    for (auto& delivery : ready) {
        if (delivery.error) {
            try {
                if (delivery.onError) delivery.onError(*delivery.error);
            } catch (const nlohmann::json::exception& e) {
                Log::error(delivery.apiName +
                           ": the error handler could not read the error: " + e.what());
            }
            continue;
        }
        // A success whose data does not fit the call's shape is a bad reply: it changes
        // nothing, as any failed call.
        if (auto problem = replyShapeProblem(delivery.apiName, delivery.data)) {
            BackendError error = BackendError::unexpectedData(delivery.apiName, *problem);
            Log::error(error.GenerateErrorReport());
            if (delivery.onError) delivery.onError(error);
            continue;
        }
        if (!delivery.onSuccess) continue;
        try {
            delivery.onSuccess(delivery.data);
        } catch (const nlohmann::json::exception& e) {
            // The reply parsed, but the handler met a member of another shape than it reads:
            // that is a bad reply, and the call fails as for any other.
            BackendError error = BackendError::unexpectedData(delivery.apiName, e.what());
            Log::error(error.GenerateErrorReport());
            if (delivery.onError) delivery.onError(error);
        }
    }
}

bool BackendClient::IsClientLoggedIn() const {
    std::lock_guard lock(shared_->mutex);
    return !shared_->sessionTicket.empty();
}

std::string BackendClient::signedInPlayerId() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->playerId;
}

void BackendClient::ForgetAllCredentials() {
    std::lock_guard lock(shared_->mutex);
    shared_->sessionTicket.clear();
    shared_->playerId.clear();
    ++shared_->credentialsGeneration;
}

void BackendClient::loseReplies(bool lose) {
    std::lock_guard lock(shared_->mutex);
    shared_->loseReplies = lose;
}

int BackendClient::pendingCount() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->pending;
}

}  // namespace vantor
