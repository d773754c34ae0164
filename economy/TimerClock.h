#pragma once
// What the energy and the gift timers share in a scene: each keeps in the record the UTC instant
// its state stands at (and the local time of it, for showing), counts the time from there to
// now as passed at a load, and counts down once a second while its scene runs.
//
// "Now" is the network time; without it, the last instant this run knew moved on by the
// monotonic clock (see TimerRules), and a save stores that instant, so the next load with a
// network time counts only what this run did not.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "economy/TimeText.h"
#include "economy/TimerRules.h"
#include "engine/Routine.h"

namespace vantor {

class Binder;
class Component;

class TimerClock {
public:
    // `timer` names the timer in the log ("에너지", "선물").
    explicit TimerClock(std::string timer) : timer_(std::move(timer)) {}

    // At a load: the network time now, into `timenow` and `NowTime`; `consequence` says in the
    // log what its absence costs. Then the stored instant of the record (`storedUtc`; a record
    // without it has only the local text `storedLocal`, read once as local time).
    void load(long frame, const std::string& consequence, const std::string& storedUtc,
              const std::string& storedLocal);
    // The stored state moved on to now.
    timers::Elapsed elapse(const timers::TimerKind& kind, timers::TimerState stored) const;
    // At a save: the network time now, into `timelast`; the instant now (the network's or this
    // run's count) goes into `storedUtc` and its local time into `storedLocal`. With no instant
    // known at all (an unreadable record, no network) both stay as they are.
    void stampSave(long frame, const std::string& consequence, std::string& storedUtc,
                   std::string& storedLocal);

    // Nothing tells the time of the state: the time source was asked and did not answer, this
    // run knew no instant, and the record's timer has never stored one (a first start offline).
    bool timeUnknown() const;

    // Once a second while `startnow` is 1: one second off `seconds`, then `show`. Started once
    // per owner; it ends with the owner.
    void beginCountdown(Component& owner, int& seconds, std::function<void()> show);

    // UTC now as this run knows it: the last network time read, moved on by the monotonic
    // clock; none before a network time was read.
    static std::optional<std::int64_t> utcNow();

    // The fields under the timers' own names.
    void describe(Binder& binder);

    std::string timestring;  // the local time of the stored instant, as the record shows it
    std::string timenow;     // the network time of the last load ("" when there was none)
    std::string timelast;    // the network time of the last save ("" when there was none)
    std::optional<CivilTime> NowTime;
    std::optional<CivilTime> datetime;
    std::optional<std::int64_t> storedInstant;  // UTC; none when the record's is unreadable
    int startnow = 0;
    bool countdownRunning = false;

private:
    Routine countdown(int& seconds, std::function<void()> show);
    // Now as the timers count it, from the last network reading of this frame.
    timers::TimerNow now() const;

    std::optional<std::int64_t> network_;  // the network time of the last load or save
    bool neverStored_ = false;             // the record holds the timer's default time
    bool timeSourceFailed_ = false;        // the last load asked for the time and got none
    std::string timer_;
};

}  // namespace vantor
