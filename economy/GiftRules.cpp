/*
 * Advances a GiftState the caller owns: applyElapsed credits the time away, then textString runs
 * once per tick and returns what to show.
 */
#include "economy/GiftRules.h"

#include <cstdio>

namespace vantor::gift {

void applyElapsed(GiftState& state, std::int64_t elapsedSeconds) {
    const std::int64_t s = elapsedSeconds > 0 ? elapsedSeconds : 0;
    const std::int64_t gifts = state.GetGift + s / recoveryTimePerGift;
    const int rest = static_cast<int>(s % recoveryTimePerGift);
    // With 600 seconds left and 4000 away, one gift is added and the remainder 400 leaves 200.
    if (state.restgifttime < rest) state.restgifttime += recoveryTimePerGift;
    state.restgifttime -= rest;
    state.GetGift = static_cast<int>(gifts > maxValue ? maxValue : gifts);
}

GiftDisplay textString(GiftState& state, bool korean) {
    GiftDisplay display;
    display.counter = hoursMinutesSeconds(state.restgifttime);
    if (state.GetGift == maxValue) {
        display.counter = korean ? "받기" : "GET";
        display.ready = true;
        state.restgifttime = recoveryTimePerGift;
    } else if (state.restgifttime == 0) {
        // The display was built before this change, so this step still shows "0:00:00" and not
        // ready.
        state.GetGift = 1;
        state.restgifttime = recoveryTimePerGift;
    }
    return display;
}

std::string hoursMinutesSeconds(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

}  // namespace vantor::gift
