/*
 * Measures the time between a stored save and the current network time, and runs a one-second
 * countdown on a number its owner holds. At a load, readNow must come before secondsAway, which
 * uses the `NowTime` it leaves and the `timestring` set beforehand.
 */
#include "economy/TimerClock.h"

#include "economy/NetworkTime.h"
#include "engine/Binder.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace vantor {

void TimerClock::readNow(long frame, const std::string& consequence) {
    const NetworkTimeReading now = readTimerTime(frame, timer_, consequence);
    timenow = now.text.value_or(std::string());
    // Text that is not in the record form leaves `NowTime` empty, although `timenow` still shows
    // it.
    NowTime = now.text ? parseRecordTime(*now.text) : std::nullopt;
}

std::int64_t TimerClock::secondsAway() {
    datetime = parseRecordTime(timestring);
    // Without a network time nothing would be counted anyway, so the unreadable text is reported
    // only when it costs something.
    if (NowTime && !datetime)
        Log::warning(timer_ + ": the stored time \"" + timestring + "\" is unreadable");
    return elapsedSinceSave(NowTime, timestring);
}

void TimerClock::stampSave(long frame, const std::string& consequence, std::string& stored) {
    const NetworkTimeReading now = readTimerTime(frame, timer_, consequence);
    timelast = now.text.value_or(std::string());
    if (now.text) stored = *now.text;
}

void TimerClock::beginCountdown(Component& owner, int& seconds, std::function<void()> show) {
    if (countdownRunning) return;
    owner.engine().startRoutine(owner, countdown(seconds, std::move(show)));
}

// `seconds` is held by reference across the waits, so it must outlive the routine. Nothing stops
// it at zero here; `show` runs after each step and can reset it.
Routine TimerClock::countdown(int& seconds, std::function<void()> show) {
    countdownRunning = true;
    for (;;) {
        co_await WaitSeconds{1.0};
        // Any other value pauses the count while the routine keeps waking.
        if (startnow != 1) continue;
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
}

}  // namespace vantor
