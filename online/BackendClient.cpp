#include "online/BackendClient.h"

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
    worker_ = std::thread([this] { workerLoop(); });
}

BackendClient::~BackendClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void BackendClient::call(const std::string& name, nlohmann::json request, SuccessHandler onSuccess,
                         ErrorHandler onError, std::optional<std::chrono::milliseconds> timeout) {
    if (!request.is_object()) request = nlohmann::json::object();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({name, std::move(request), std::move(onSuccess), std::move(onError),
                         timeout.value_or(timeout_), credentialsGeneration_});
        ++pending_;
    }
    wake_.notify_one();
}

void BackendClient::pump() {
    std::deque<Delivery> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(deliveries_);
        pending_ -= static_cast<int>(ready.size());
    }
    // Handlers may call() again; they run outside the lock.
    for (auto& delivery : ready) {
        if (delivery.error) {
            if (delivery.onError) delivery.onError(*delivery.error);
        } else if (delivery.onSuccess) {
            delivery.onSuccess(delivery.data);
        }
    }
}

bool BackendClient::IsClientLoggedIn() const {
    std::lock_guard lock(mutex_);
    return !sessionTicket_.empty();
}

void BackendClient::ForgetAllCredentials() {
    std::lock_guard lock(mutex_);
    sessionTicket_.clear();
    ++credentialsGeneration_;
}

int BackendClient::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

void BackendClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Delivery delivery = send(job);
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        deliveries_.push_back(std::move(delivery));
    }
}

BackendClient::Delivery BackendClient::send(Job& job) {
    const std::string apiName = "/Client/" + job.name;
    Delivery delivery{std::move(job.onSuccess), std::move(job.onError), {}, std::nullopt};

    HttpRequest request;
    request.method = "POST";
    request.url = baseUrl_ + apiName;
    request.timeout = job.timeout;
    request.headers.emplace_back("Content-Type", "application/json");
    {
        std::lock_guard lock(mutex_);
        if (!sessionTicket_.empty())
            request.headers.emplace_back("X-Authorization", sessionTicket_);
    }
    const bool login = isLoginCall(job.name);
    if (login && !job.request.contains("TitleId")) job.request["TitleId"] = titleId_;
    request.body = job.request.dump();

    const HttpResult result = http_.perform(request);
    if (!result.ok()) {
        delivery.error = BackendError::fromTransport(apiName, result.transportError);
        return delivery;
    }
    const auto reply = nlohmann::json::parse(result.response.body, nullptr, false);
    if (result.response.status != 200 || !reply.is_object() || !reply.contains("data")) {
        delivery.error =
            BackendError::fromReply(apiName, result.response.status, result.response.body);
        return delivery;
    }
    delivery.data = reply["data"];
    if (login && delivery.data.contains("SessionTicket") &&
        delivery.data["SessionTicket"].is_string()) {
        std::lock_guard lock(mutex_);
        // A ForgetAllCredentials() after this login was sent wins over its ticket.
        if (job.credentialsGeneration == credentialsGeneration_)
            sessionTicket_ = delivery.data["SessionTicket"].get<std::string>();
    }
    return delivery;
}

}  // namespace vantor
