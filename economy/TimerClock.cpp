/*
 * Gives each timer the present time, the time stored at its last save and a once-a-second
 * countdown. load reads both times, elapse counts the span between them, and stampSave writes the
 * new instant into the caller's record strings. What the run has learned of the time is shared by
 * all clocks through runTime(), so a network time read for one timer serves the others when the
 * network fails. Call load before elapse, which needs the stored instant.
 */
#include "economy/TimerClock.h"

#include <map>

#include "app/DataController.h"
#include "economy/NetworkTime.h"
#include "engine/Binder.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace vantor {
namespace {

// What this run (this copy of the record in memory) knows of the time: the last network time
// it read, and each timer's stored instant at its first load.
struct RunTime {
    unsigned long run = 0;
    // The UTC time is kept with the monotonic reading taken beside it, so later times follow from
    // the monotonic difference.
    std::optional<timers::KnownInstant> lastNetwork;
    std::map<std::string, timers::KnownInstant> firstLoad;
};

RunTime& runTime() {
    static RunTime r;
    // A record read again from the file is the next launch.
    if (r.run != DataController::instanceNumber()) {
        r = RunTime{};
        r.run = DataController::instanceNumber();
    }
    return r;
}

void noteNetwork(const NetworkTimeReading& reading) {
    // A failed reading leaves the earlier one in place to be counted on from.
    if (reading.utc) runTime().lastNetwork = {*reading.utc, NetworkTime::monotonicSeconds()};
}

}  // namespace

timers::TimerNow TimerClock::now() const {
    timers::TimerNow now;
    // This is the reading of the last load or stampSave; nothing is fetched here.
    now.network = network_;
    now.monotonic = NetworkTime::monotonicSeconds();
    RunTime& run = runTime();
    // A network time read in this run comes before the timer's own stored instant, which only
    // tells when the record was saved.
    if (run.lastNetwork) {
        now.known = run.lastNetwork;
    } else if (auto first = run.firstLoad.find(timer_); first != run.firstLoad.end()) {
        now.known = first->second;
    }
    return now;
}

void TimerClock::load(long frame, const std::string& consequence, const std::string& storedUtc,
                      const std::string& storedLocal) {
    const NetworkTimeReading reading = readTimerTime(frame, timer_, consequence);
    noteNetwork(reading);
    network_ = reading.utc;
    timeSourceFailed_ = reading.failed();
    timenow = reading.text.value_or(std::string());
    NowTime = reading.text ? parseRecordTime(*reading.text) : std::nullopt;

    timestring = storedLocal;
    datetime = parseRecordTime(storedLocal);
    // True only if both stored forms are still those of a fresh record; timeUnknown() needs this
    // to tell a first start from a later one.
    neverStored_ = storedUtc.empty() && storedLocal == GameData{}.LastTime;
    storedInstant = parseUtcInstant(storedUtc);
    // A record from before the UTC instant was kept has only its local time: read it as local
    // time this once; the next save stores the instant.
    if (!storedInstant && storedUtc.empty())
        storedInstant = NetworkTime::fromLocalText(storedLocal);
    if (!storedInstant) {
        Log::warning(timer_ + ": the stored time \"" + storedUtc + "\" / \"" + storedLocal +
                     "\" is unreadable, nothing is counted for the time away");
        // Counted from now on: from the network time, or this run's count of it.
        const timers::TimerNow at = now();
        // With neither time, storedInstant stays empty and elapse earns nothing.
        if (at.network || at.known) storedInstant = timers::instantOf(at, 0);
        return;
    }
    // try_emplace keeps the first load's entry. If the stored instant is 1000 and 30 seconds pass,
    // the run is at 1030; replacing the entry at a reload would set it back to 1000.
    runTime().firstLoad.try_emplace(
        timer_, timers::KnownInstant{*storedInstant, NetworkTime::monotonicSeconds()});
}

timers::Elapsed TimerClock::elapse(const timers::TimerKind& kind, timers::TimerState stored) const {
    // With no instant to count from, the count stays as stored and only the seconds left are
    // brought into range.
    if (!storedInstant) {
        timers::Elapsed none;
        none.state = stored;
        none.state.rest = timers::clampRest(kind, stored.rest);
        return none;
    }
    return timers::elapse(kind, stored, *storedInstant, now());
}

void TimerClock::stampSave(long frame, const std::string& consequence, std::string& storedUtc,
                           std::string& storedLocal) {
    const NetworkTimeReading reading = readTimerTime(frame, timer_, consequence);
    noteNetwork(reading);
    network_ = reading.utc;
    timelast = reading.text.value_or(std::string());
    const timers::TimerNow at = now();
    // With no time from any source, both record strings stay as they were.
    if (!at.network && !at.known && !storedInstant) return;
    // The 0 stands in only when the network or the run gives a time, because the line above has
    // returned otherwise.
    const std::int64_t instant = timers::instantOf(at, storedInstant.value_or(0));
    // The next elapse must count from this save, not from the earlier one.
    storedInstant = instant;
    storedUtc = formatUtcInstant(instant);
    storedLocal = NetworkTime::localText(instant);
}

std::optional<std::int64_t> TimerClock::utcNow() {
    const RunTime& run = runTime();
    // No timer is named here, so a timer's first stored instant cannot serve as a fallback.
    if (!run.lastNetwork) return std::nullopt;
    timers::TimerNow now;
    now.known = run.lastNetwork;
    now.monotonic = NetworkTime::monotonicSeconds();
    return timers::instantOf(now, 0);
}

bool TimerClock::timeUnknown() const {
    return neverStored_ && timeSourceFailed_ && !runTime().lastNetwork;
}

void TimerClock::beginCountdown(Component& owner, int& seconds, std::function<void()> show) {
    if (countdownRunning) return;
    // The routine keeps the reference to seconds and the callback, so whatever they refer to must
    // live as long as it runs.
    owner.engine().startRoutine(owner, countdown(seconds, std::move(show)));
}

Routine TimerClock::countdown(int& seconds, std::function<void()> show) {
    countdownRunning = true;
    for (;;) {
        co_await WaitSeconds{1.0};
        // While startnow is not 1 the routine goes on waiting without counting, so it can resume
        // without a new start.
        if (startnow != 1) continue;
        // There is no floor at zero here; show runs after every step and has to deal with a
        // finished wait.
        seconds -= 1;
        show();
    }
}

void TimerClock::describe(Binder& b) {
    b.field("timestring", timestring);
    b.field("timenow", timenow);
    b.field("timelast", timelast);
    b.field("startnow", startnow);
    b.fields().addReadOnly("countdownRunning",
                           [this] { return FieldTable::format(countdownRunning); });
    b.fields().addReadOnly("storedInstant", [this] {
        return storedInstant ? formatUtcInstant(*storedInstant) : std::string();
    });
}

}  // namespace vantor
