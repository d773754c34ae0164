/*
 * Turns time away and countdown ticks into energy, working on an EnergyState that the caller owns.
 * After a load staminaDefine credits the time away first, then textString settles the state and
 * returns the texts to show. Both change the state in place, so the caller has to store it back.
 */
#include "economy/EnergyRules.h"

#include <cstdio>

namespace vantor::energy {

OfflineRefill staminaDefine(EnergyState& state, std::int64_t elapsedSeconds) {
    const std::int64_t s = elapsedSeconds > 0 ? elapsedSeconds : 0;
    OfflineRefill refill;
    // Record times lie within the years 1 to 9999, so the points of any span fit an int.
    const std::int64_t points = s / recoveryTimePerStamina;
    refill.recoveryStaminaNum = static_cast<int>(points);
    refill.resttime = static_cast<int>(s % recoveryTimePerStamina);
    if (state.totalEnergy < maxStaminaValue) {
        const std::int64_t total = state.totalEnergy + points;
        state.totalEnergy = static_cast<int>(total >= maxStaminaValue ? maxStaminaValue : total);
    }
    // With 100 seconds left and 500 away, the remainder is 140: 100 + 180 - 140 leaves 140.
    // Without the added period the countdown would go negative.
    if (state.restEnergyTime < refill.resttime) state.restEnergyTime += recoveryTimePerStamina;
    state.restEnergyTime -= refill.resttime;
    if (state.totalEnergy >= maxStaminaValue) {
        refill = OfflineRefill{};
        state.restEnergyTime = 0;
    }
    return refill;
}

EnergyDisplay textString(EnergyState& state) {
    EnergyDisplay display;
    display.counter = minutesAndSeconds(state.restEnergyTime);
    // The counter was formatted before this point is added, so the step that earns it still reads
    // "00:00" unless it reaches 30.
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
