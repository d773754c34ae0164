#pragma once
// The network time where a request cannot be waited for (the browser, whose page would stop):
// the time request goes out ahead of need, again every refresh period, and a reading is the
// last answer moved on by the steady time since it came. Until a first answer there is no
// time, as with no network; a failed request is tried again after a short pause.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "economy/NetworkTime.h"
#include "engine/HttpClient.h"

namespace vantor {

class AsyncDateHeaderSource : public DateHeaderSource {
public:
    using Steady = std::chrono::steady_clock::time_point;
    static constexpr std::chrono::seconds kRefresh{60};
    static constexpr std::chrono::seconds kRetry{5};

    // `url` as for HttpDateHeaderSource; `now` is the steady clock (tests move their own).
    AsyncDateHeaderSource(
        HttpClient& http, std::function<std::string()> url,
        std::function<Steady()> now = [] { return std::chrono::steady_clock::now(); });
    ~AsyncDateHeaderSource() override;
    AsyncDateHeaderSource(const AsyncDateHeaderSource&) = delete;
    AsyncDateHeaderSource& operator=(const AsyncDateHeaderSource&) = delete;

    // Starts the request when none is in flight and the last answer is due for a refresh.
    void poll();
    // The last answer moved on to now, or why there is none; polls first.
    Reply fetch() override;

private:
    void answered(HttpResult result);

    HttpClient& http_;
    std::function<std::string()> url_;
    std::function<Steady()> now_;
    std::mutex mutex_;  // the request's answer may come on the client's thread
    std::optional<HttpRequestId> inFlight_;
    std::optional<std::int64_t> answerSeconds_;  // UTC of the last date header
    Steady answeredAt_{};
    std::optional<Steady> nextAsk_;  // empty: ask now
    std::string problem_ = "the network time has not arrived yet";
    // A cancelled request's answer may come after this object is gone (the browser's client
    // answers from its event loop): it finds this expired and does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vantor
