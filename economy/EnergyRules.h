#pragma once
// The rules of energy, free of any scene: one point every 180 seconds up to 30, earned also
// while the game is closed. StaminaManager holds the state and shows what these return.

#include <cstdint>
#include <string>

namespace vantor::energy {

constexpr int recoveryTimePerStamina = 180;  // seconds per point
constexpr int maxStaminaValue = 30;          // the refill stops here; purchases may go beyond

struct EnergyState {
    int totalEnergy = 0;
    int restEnergyTime = 0;  // seconds to the next point
};

// The whole points and the remainder of the time away.
struct OfflineRefill {
    int recoveryStaminaNum = 0;
    int resttime = 0;
};

// The refill earned in `elapsedSeconds` since the last save (a negative span counts as none).
// Only whole periods since the save earn points; the seconds left on the countdown at the save
// are taken off the countdown, which wraps without earning a point. Energy at or above 30
// stays as it is and stops the countdown.
OfflineRefill staminaDefine(EnergyState& state, std::int64_t elapsedSeconds);

// What the energy widgets show after one display step.
struct EnergyDisplay {
    std::string counter;  // "02:59", or "Full"
    std::string energy;   // the count
    bool full = false;    // drawn green when full, white otherwise
};

// The display step, run after a load and on every countdown tick: a countdown that has reached
// 0 below 30 adds its point and starts the next period; at 30 or more the counter reads "Full"
// and the period starts over.
EnergyDisplay textString(EnergyState& state);

// "{0:D2}:{1:D2}" of minutes and seconds: 180 gives "03:00", 65 gives "01:05".
std::string minutesAndSeconds(int seconds);

}  // namespace vantor::energy
