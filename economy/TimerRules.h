#pragma once
// What the energy and the gift timers share, free of any scene: a count that grows by one every
// period up to a cap, the seconds left to the next one, and the UTC instant the state was
// stored at. A load asks `elapse` how far the stored state has come by now.
//
// Time is taken from UTC instants only (local time is for showing): a change of time zone moves
// nothing. "Now" is the network time when it answers; without it, the last instant this run
// knew (the last network time it read, or else the stored instant at this run's first load)
// moved on by the monotonic clock since then. So time the game spends offline is counted once,
// by whichever run or load sees it first, and never again from a stored instant that stood
// still.

#include <cstdint>
#include <optional>

namespace vantor::timers {

struct TimerKind {
    int period = 0;  // seconds per point
    int cap = 0;     // the count time alone reaches
    // At or above the cap the countdown stops (its seconds go to 0, the display starts the next
    // period over). Otherwise the next period runs on while the count stands at the cap and
    // holds at 0 when it ends: what it would have added is not kept.
    bool fullStopsCountdown = false;
};

inline constexpr TimerKind kEnergy{180, 30, true};
inline constexpr TimerKind kGift{3600, 1, false};

struct TimerState {
    int count = 0;
    int rest = 0;  // seconds to the next point
    friend bool operator==(const TimerState&, const TimerState&) = default;
};

// An instant this run knows and the monotonic clock's reading (seconds) at it.
struct KnownInstant {
    std::int64_t utc = 0;
    double monotonic = 0;
};

// The time of a load or a save: the network time when it answered; else the last instant this
// run knew and the monotonic clock's reading now.
struct TimerNow {
    std::optional<std::int64_t> network;
    std::optional<KnownInstant> known;
    double monotonic = 0;
};

// The instant `now` stands for; the stored instant when there is neither a network time nor an
// instant known in this run (nothing is counted then).
std::int64_t instantOf(const TimerNow& now, std::int64_t storedInstant);

struct Elapsed {
    TimerState state;
    std::int64_t seconds = 0;  // counted as passed since the stored instant (never negative)
    std::int64_t points = 0;   // the periods that ended in them, before the cap
    std::int64_t instant = 0;  // the instant the state now stands at, what a save stores
};

// The stored state moved on to now. The seconds left at the store end the first period; every
// further whole period adds a point, up to the cap; the remainder of the current period is kept.
// A count already at or above the cap earns nothing (bought energy stays as it is); for a kind
// whose countdown runs on at the cap, the period after the point that reached it counts down and
// stops at 0. A stored
// instant later than now counts as no time passed. The stored seconds are first clamped to one
// period (a damaged record can hold anything).
Elapsed elapse(const TimerKind& kind, TimerState stored, std::int64_t storedInstant,
               const TimerNow& now);

// `elapse` over a span of seconds already known (a stretch in the background, a test's step).
Elapsed elapseFor(const TimerKind& kind, TimerState stored, std::int64_t seconds);

// The seconds left as a record may hold them, brought within 0 .. period.
int clampRest(const TimerKind& kind, int rest);

}  // namespace vantor::timers
