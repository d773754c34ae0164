/*
 * Keeps a network time at hand without blocking: poll sends the request, answered stores the
 * reply's date with the steady time it came, and fetch adds the time passed since. The mutex
 * guards this shared state and is released around calls into the client. A failed request leaves
 * an earlier answer in use.
 */
#include "economy/AsyncDateHeader.h"

#include "economy/TimeText.h"

namespace vantor {

AsyncDateHeaderSource::AsyncDateHeaderSource(HttpClient& http, std::function<std::string()> url,
                                             std::function<Steady()> now)
    : http_(http), url_(std::move(url)), now_(std::move(now)) {}

AsyncDateHeaderSource::~AsyncDateHeaderSource() {
    std::optional<HttpRequestId> open;
    {
        std::lock_guard lock(mutex_);
        open = inFlight_;
    }
    if (open) http_.cancel(*open);
}

void AsyncDateHeaderSource::poll() {
    std::unique_lock lock(mutex_);
    if (inFlight_ || (nextAsk_ && now_() < *nextAsk_)) return;
    const std::string url = url_ ? url_() : std::string();
    if (url.empty()) {
        problem_ = "no address for the network time";
        return;
    }
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeout = HttpDateHeaderSource::kTimeout;
    inFlight_ = 0;  // held while start() runs, so a second poll does not ask again
    // answered takes the same mutex, so a client that replies from inside start would deadlock if
    // it were still held.
    lock.unlock();
    const HttpRequestId id = http_.start(
        std::move(request), [this, alive = std::weak_ptr<int>(alive_)](HttpResult result) {
            if (alive.lock()) answered(std::move(result));
        });
    lock.lock();
    // A reply that beat this line has already cleared inFlight_; storing the id then would block
    // every later poll.
    if (inFlight_ && *inFlight_ == 0) inFlight_ = id;
}

void AsyncDateHeaderSource::answered(HttpResult result) {
    std::lock_guard lock(mutex_);
    inFlight_.reset();
    const Steady now = now_();
    std::optional<std::int64_t> seconds;
    if (!result.ok()) {
        problem_ = result.transportError;
    } else if (std::string date = result.response.header("date"); date.empty()) {
        problem_ = "the time reply has no date header";
    } else if (!(seconds = parseHttpDate(date))) {
        problem_ = "the time reply's date header is not a date: " + date;
    }
    if (!seconds) {
        nextAsk_ = now + kRetry;
        return;
    }
    answerSeconds_ = seconds;
    answeredAt_ = now;
    nextAsk_ = now + kRefresh;
}

DateHeaderSource::Reply AsyncDateHeaderSource::fetch() {
    poll();
    std::lock_guard lock(mutex_);
    if (!answerSeconds_) return {std::nullopt, problem_};
    // The cast drops fractions: an answer of 1000 that came 30.9 seconds ago reads as 1030.
    const auto passed =
        std::chrono::duration_cast<std::chrono::seconds>(now_() - answeredAt_).count();
    return {formatHttpDate(*answerSeconds_ + passed), {}};
}

}  // namespace vantor
