/*
 * Turns a web server's date header into the game's network time and keeps the answer for one
 * frame. A read asks the installed source, parses the header into UTC seconds and forms the
 * record's local text through the zone; readTimerTime wraps this for the timers with a warning and
 * the error panel. Source, zone, monotonic clock and kept answer share one static State, and
 * changing the source or the zone drops the kept answer.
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
    std::function<double()> monotonic;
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
    // All trailing slashes go, so a base with none, one or two gives the same address.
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
    state().zone = zone ? std::move(zone) : LocalZone(systemZoneOffset);
    forget();
}

std::string NetworkTime::localText(std::int64_t utcSeconds) {
    return formatRecordTime(civilTimeAt(utcSeconds + state().zone(utcSeconds)));
}

std::optional<std::int64_t> NetworkTime::fromLocalText(std::string_view text) {
    const std::optional<CivilTime> local = parseRecordTime(text);
    if (!local) return std::nullopt;
    const std::int64_t asUtc = secondsSinceEpoch(*local);
    // The offset of the instant the local time names, found from the offset near it.
    const std::int64_t guess = asUtc - state().zone(asUtc);
    // Say the zone is -5 h until 07:00 UTC and -4 h after. Local 03:30 that day first takes -5 h
    // and guesses 08:30 UTC; the offset there is -4 h, which gives 07:30 UTC. The first offset
    // alone would be an hour out.
    return asUtc - state().zone(guess);
}

double NetworkTime::monotonicSeconds() {
    if (state().monotonic) return state().monotonic();
    using namespace std::chrono;
    // The steady clock's starting point is arbitrary, so only the difference between two readings
    // means anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void NetworkTime::setMonotonicClock(std::function<double()> clock) {
    state().monotonic = std::move(clock);
}

void NetworkTime::reset() {
    // Replacing the whole State also releases the source and the zone and clock callbacks, with
    // whatever they captured.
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
    // The text is set on success only, which is what readTimerTime tests; a failure carries a
    // problem instead.
    NetworkTimeReading none;
    if (!reply.date) {
        none.problem = reply.problem;
        return none;
    }
    const std::optional<std::int64_t> utc = parseHttpDate(*reply.date);
    if (!utc) {
        none.problem = "the date header \"" + *reply.date + "\" is not a GMT date";
        return none;
    }
    NetworkTimeReading reading;
    reading.utc = *utc;
    reading.text = formatRecordTime(civilTimeAt(*utc + zone(*utc)));
    return reading;
}

NetworkTimeReading NetworkTime::read(long frame) {
    State& s = state();
    // A failed answer is kept too, so timers that load in the same frame share one request and one
    // outcome. After forget the frame is unset and equals no number, so the next read asks again.
    if (s.frame == frame) return s.answer;
    if (s.source) {
        s.answer = fromHeader(s.source->fetch(), s.zone);
        // Marks that a source was consulted, which sets a failed request apart from having no
        // source.
        s.answer.asked = true;
    } else {
        s.answer = NetworkTimeReading{};
        s.answer.problem = "no network time source";
    }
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
