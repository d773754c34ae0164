#include "economy/TimerRules.h"

#include <cmath>

namespace vantor::timers {

std::int64_t instantOf(const TimerNow& now, std::int64_t storedInstant) {
    if (now.network) return *now.network;
    if (!now.known) return storedInstant;
    const double since = now.monotonic - now.known->monotonic;
    // A monotonic clock does not run backwards; a reading from before the known one is noise.
    return now.known->utc + (since > 0 ? static_cast<std::int64_t>(std::floor(since)) : 0);
}

int clampRest(const TimerKind& kind, int rest) {
    if (rest < 0) return 0;
    return rest > kind.period ? kind.period : rest;
}

Elapsed elapse(const TimerKind& kind, TimerState stored, std::int64_t storedInstant,
               const TimerNow& now) {
    Elapsed out;
    out.instant = instantOf(now, storedInstant);
    out.seconds = out.instant > storedInstant ? out.instant - storedInstant : 0;
    out.state = stored;
    TimerState& s = out.state;
    s.rest = clampRest(kind, s.rest);
    if (s.count < kind.cap) {
        if (out.seconds < s.rest) {
            s.rest -= static_cast<int>(out.seconds);
        } else {
            const std::int64_t past = out.seconds - s.rest;  // time since the first point fell due
            out.points = 1 + past / kind.period;
            s.rest = kind.period - static_cast<int>(past % kind.period);
            const std::int64_t total = s.count + out.points;
            // Points past the cap are periods that ended while the count stood at it: the
            // countdown after the point that reached the cap has run out and holds at 0.
            if (total > kind.cap) s.rest = 0;
            s.count = static_cast<int>(total > kind.cap ? kind.cap : total);
        }
    } else if (!kind.fullStopsCountdown) {
        s.rest = out.seconds < s.rest ? s.rest - static_cast<int>(out.seconds) : 0;
    }
    if (kind.fullStopsCountdown && s.count >= kind.cap) s.rest = 0;
    return out;
}

Elapsed elapseFor(const TimerKind& kind, TimerState stored, std::int64_t seconds) {
    TimerNow now;
    now.network = seconds;
    return elapse(kind, stored, 0, now);
}

}  // namespace vantor::timers
