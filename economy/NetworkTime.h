#pragma once
// The time the energy and gift timers count with: the "date" header of one HTTP reply, never
// the device clock, which a player can set at will. The header gives a UTC instant, which is
// what the timers count with; the device's local time of it ("12/23/2026 23:28:05", the
// record's text) is only for showing, so a change of time zone moves no timer.
//
// The request is synchronous because its callers are (closing the game saves the timers, then
// the record), and bounded: 3 seconds at most, and one request per frame, whose answer — a time
// or its absence — serves every timer that asks in that frame. So a frame never waits longer
// than one timeout, even when the network is gone.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "economy/TimeText.h"

namespace vantor {

class HttpClient;

// Where the "date" header comes from: a web server, or a script.
class DateHeaderSource {
public:
    struct Reply {
        std::optional<std::string> date;  // the header's text; nullopt when there is none
        std::string problem;              // why not, for the log
    };
    virtual ~DateHeaderSource() = default;
    virtual Reply fetch() = 0;
};

// One GET to the address `url()` gives when asked (empty: none known), any status, 3 s.
class HttpDateHeaderSource : public DateHeaderSource {
public:
    static constexpr std::chrono::milliseconds kTimeout{3000};
    HttpDateHeaderSource(HttpClient& http, std::function<std::string()> url);
    Reply fetch() override;

private:
    HttpClient& http_;
    std::function<std::string()> url_;
};

// The address of the time request: the NetworkTimeUrl setting when it names one, else the time
// path of the backend the game uses (empty when there is neither).
std::string networkTimeUrl(const std::string& setting, const std::string& backendBaseUrl);
constexpr const char* kBackendTimePath = "/time";

// The device's offset from UTC, in seconds, at a UTC instant (it changes with daylight saving).
using LocalZone = std::function<std::int64_t(std::int64_t utcSeconds)>;
std::int64_t systemZoneOffset(std::int64_t utcSeconds);

struct NetworkTimeReading {
    std::optional<std::int64_t> utc;  // the instant, seconds since 1970 UTC
    std::optional<std::string> text;  // its local time in the record's form, for showing
    std::string problem;              // when there is no text: why
    // A time source was asked and gave no time: a connection problem to show the player. With
    // no source installed at all (tools, tests) there is nothing to report.
    bool failed() const { return !text && asked; }
    bool asked = false;
};

// The reading a timer (energy, gift) starts or saves with. Without a time the log says so,
// prefixed with the timer's name, with what that costs (`consequence`), and the player sees the
// connection error when a time source was asked and failed.
NetworkTimeReading readTimerTime(long frame, const std::string& timer,
                                 const std::string& consequence);

class NetworkTime {
public:
    // Installed by main (and by scripts); until then there is no network time.
    static void install(std::unique_ptr<DateHeaderSource> source);
    static void setLocalZone(LocalZone zone);
    // The device's local time of a UTC instant, in the record's form.
    static std::string localText(std::int64_t utcSeconds);
    // The UTC instant of a local time in the record's form, as the zone stands now; nullopt
    // when the text is not one.
    static std::optional<std::int64_t> fromLocalText(std::string_view text);
    // Seconds on a clock that only runs forwards, also while the game is in the background
    // (the steady clock; scripts install their own).
    static double monotonicSeconds();
    static void setMonotonicClock(std::function<double()> clock);
    static void reset();
    // Drops the answer kept for this frame, after the source has changed.
    static void forget();
    static DateHeaderSource* source();

    // The current network time in the record's form. `frame` is the engine's frame count: the
    // first call of a frame asks the source, later calls of the same frame get that answer.
    static NetworkTimeReading read(long frame);
    // The same conversion without the request: a header text and a zone to the record's form.
    static NetworkTimeReading fromHeader(const DateHeaderSource::Reply& reply,
                                         const LocalZone& zone);
};

}  // namespace vantor
