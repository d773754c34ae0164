/*
 * Fetches a web server's date header and turns it into local record text for the timers. read asks
 * the installed source once per frame and keeps the answer, fromHeader converts it, and
 * readTimerTime adds the log line and the connection error. The source, the zone and the kept
 * answer share one static State, so replacing the source or zone also drops the answer.
 */
#include "economy/NetworkTime.h"

#include <ctime>
#include <utility>

#include "economy/ConnectionError.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"

namespace vantor {
namespace {

struct State {
    std::unique_ptr<DateHeaderSource> source;
    LocalZone zone = systemZoneOffset;
    // Empty means nothing is kept; an empty optional equals no frame number, so the next read asks
    // again.
    std::optional<long> frame;  // the frame the kept answer belongs to
    NetworkTimeReading answer;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

HttpDateHeaderSource::HttpDateHeaderSource(HttpClient& http, std::function<std::string()> url)
    : http_(http), url_(std::move(url)) {}

DateHeaderSource::Reply HttpDateHeaderSource::fetch() {
    const std::string url = url_ ? url_() : std::string();
    if (url.empty()) return {std::nullopt, "no address for the network time"};
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeout = kTimeout;
    const HttpResult result = http_.perform(request);
    // Tests the transport alone, since an HTTP error status still brings a usable date.
    if (!result.ok()) return {std::nullopt, url + ": " + result.transportError};
    // Any reply of a web server carries its date, an error page's as well.
    std::string date = result.response.header("date");
    if (date.empty()) return {std::nullopt, url + ": the reply has no date header"};
    return {std::move(date), {}};
}

std::string networkTimeUrl(const std::string& setting, const std::string& backendBaseUrl) {
    if (!setting.empty()) return setting;
    if (backendBaseUrl.empty()) return {};
    std::string base = backendBaseUrl;
    // Trailing slashes go first, because the appended path brings its own.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + kBackendTimePath;
}

std::int64_t systemZoneOffset(std::int64_t utcSeconds) {
    const std::time_t at = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&at, &local)) return 0;
    return local.tm_gmtoff;
}

void NetworkTime::install(std::unique_ptr<DateHeaderSource> source) {
    state().source = std::move(source);
    forget();
}

void NetworkTime::setLocalZone(LocalZone zone) {
    // An empty function restores the system zone, so the stored zone can be called without a
    // check.
    state().zone = zone ? std::move(zone) : LocalZone(systemZoneOffset);
    forget();
}

void NetworkTime::reset() {
    state() = State{};
}

void NetworkTime::forget() {
    state().frame.reset();
    state().answer = {};
}

DateHeaderSource* NetworkTime::source() {
    return state().source.get();
}

NetworkTimeReading NetworkTime::fromHeader(const DateHeaderSource::Reply& reply,
                                           const LocalZone& zone) {
    if (!reply.date) return {std::nullopt, reply.problem};
    const std::optional<std::int64_t> utc = parseHttpDate(*reply.date);
    if (!utc) return {std::nullopt, "the date header \"" + *reply.date + "\" is not a GMT date"};
    // The offset is taken at the instant being converted: 12:00 UTC with an offset of 32400
    // seconds becomes 21:00.
    return {formatRecordTime(civilTimeAt(*utc + zone(*utc))), {}};
}

NetworkTimeReading NetworkTime::read(long frame) {
    State& s = state();
    if (s.frame == frame) return s.answer;
    if (s.source) {
        s.answer = fromHeader(s.source->fetch(), s.zone);
        // Set after the conversion, which returns a fresh reading with the flag false.
        s.answer.asked = true;
    } else {
        s.answer = NetworkTimeReading{std::nullopt, "no network time source"};
    }
    // A failure is kept too, so a second timer in this frame does not wait out another timeout.
    s.frame = frame;
    return s.answer;
}

NetworkTimeReading readTimerTime(long frame, const std::string& timer,
                                 const std::string& consequence) {
    NetworkTimeReading now = NetworkTime::read(frame);
    if (!now.text) {
        Log::warning(timer + ": no network time, " + consequence + " (" + now.problem + ")");
        if (now.failed()) showConnectionError();
    }
    return now;
}

}  // namespace vantor
