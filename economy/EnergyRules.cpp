/*
 * Advances an EnergyState in place: staminaDefine credits a whole span of elapsed seconds at once,
 * while textString is a single display step that may itself add a point.
 */
#include "economy/EnergyRules.h"

#include <cstdio>

namespace vantor::energy {

OfflineRefill refillOf(const timers::Elapsed& elapsed) {
    OfflineRefill refill;
    // A count that ends at 30 or more reports zeros for both numbers.
    if (elapsed.state.count >= maxStaminaValue) return refill;
    // Record times lie within the years 1 to 9999, so the points of any span fit an int.
    refill.recoveryStaminaNum = static_cast<int>(elapsed.points);
    refill.resttime = static_cast<int>(elapsed.seconds % recoveryTimePerStamina);
    return refill;
}

OfflineRefill staminaDefine(EnergyState& state, std::int64_t elapsedSeconds) {
    const timers::Elapsed elapsed = timers::elapseFor(
        timers::kEnergy, {state.totalEnergy, state.restEnergyTime}, elapsedSeconds);
    state.totalEnergy = elapsed.state.count;
    state.restEnergyTime = elapsed.state.rest;
    return refillOf(elapsed);
}

EnergyDisplay textString(EnergyState& state) {
    EnergyDisplay display;
    display.counter = minutesAndSeconds(state.restEnergyTime);
    // A count of 10 at rest 0 becomes 11 while the counter still reads "00:00", formatted before
    // the rest went back to 180. A count of 29 becomes 30 and reads "Full" in this same step.
    if (state.totalEnergy < maxStaminaValue && state.restEnergyTime == 0) {
        state.totalEnergy += 1;
        state.restEnergyTime = recoveryTimePerStamina;
    }
    display.energy = std::to_string(state.totalEnergy);
    if (state.totalEnergy >= maxStaminaValue) {
        display.counter = "Full";
        display.full = true;
        state.restEnergyTime = recoveryTimePerStamina;
    }
    return display;
}

std::string minutesAndSeconds(int seconds) {
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace vantor::energy
