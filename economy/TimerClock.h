#pragma once
// What the energy and the gift timers share: each keeps the network time of its last save in
// the record, counts the time from there to the network time of the next load as passed (the
// game was closed meanwhile), and counts down once a second while its scene runs.
//
// Without a network time a load counts nothing for the time away, and a save keeps the stored
// time as it was: a guess would hand out or take away what the timer gives.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "economy/TimeText.h"
#include "engine/Routine.h"

namespace vantor {

class Binder;
class Component;

class TimerClock {
public:
    // `timer` names the timer in the log ("에너지", "선물").
    explicit TimerClock(std::string timer) : timer_(std::move(timer)) {}

    // At a load: the network time now, into `timenow` and `NowTime`; `consequence` says in the
    // log what its absence costs.
    void readNow(long frame, const std::string& consequence);
    // The seconds passed from the stored time `timestring` (parsed into `datetime`) to
    // `NowTime`; none without either.
    std::int64_t secondsAway();
    // At a save: the network time now, into `timelast` and, when there is one, `stored`.
    void stampSave(long frame, const std::string& consequence, std::string& stored);

    // Once a second while `startnow` is 1: one second off `seconds`, then `show`. Started once
    // per owner; it ends with the owner.
    void beginCountdown(Component& owner, int& seconds, std::function<void()> show);

    // The fields under the timers' own names.
    void describe(Binder& binder);

    std::string timestring;  // the stored time of the last save
    std::string timenow;     // the network time of the last load ("" when there was none)
    std::string timelast;    // the network time of the last save ("" when there was none)
    std::optional<CivilTime> NowTime;
    std::optional<CivilTime> datetime;
    int startnow = 0;
    bool countdownRunning = false;

private:
    Routine countdown(int& seconds, std::function<void()> show);

    std::string timer_;
};

}  // namespace vantor
