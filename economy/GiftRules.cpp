/*
 * Applies elapsed time, display steps and collecting to a GiftState the caller owns, changing it
 * in place.
 */
#include "economy/GiftRules.h"

#include <cstdio>

#include "economy/TimerRules.h"

namespace vantor::gift {

void applyElapsed(GiftState& state, std::int64_t elapsedSeconds) {
    const timers::Elapsed elapsed =
        timers::elapseFor(timers::kGift, {state.GetGift, state.restgifttime}, elapsedSeconds);
    state.GetGift = elapsed.state.count;
    state.restgifttime = elapsed.state.rest;
}

GiftDisplay textString(GiftState& state) {
    GiftDisplay display;
    if (state.GetGift >= maxValue) {
        if (state.restgifttime < 0) state.restgifttime = 0;
        display.ready = true;
    }
    display.counter = hoursMinutesSeconds(state.restgifttime);
    // At rest 0 with no gift, this step returns "0:00:00" and not ready, yet leaves one gift and
    // 3600 seconds in the state.
    if (!display.ready && state.restgifttime <= 0) {
        state.GetGift = 1;
        state.restgifttime = recoveryTimePerGift;
    }
    return display;
}

void collect(GiftState& state) {
    state.GetGift = 0;
    // A rest of 0 left here would make the next display step produce another gift; 1200 seconds
    // stay 1200.
    if (state.restgifttime <= 0) state.restgifttime = recoveryTimePerGift;
}

std::string hoursMinutesSeconds(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

}  // namespace vantor::gift
