#pragma once
// The rules of energy, free of any scene: one point every 180 seconds up to 30, earned also
// while the game is closed. StaminaManager holds the state and shows what these return.

#include <cstdint>
#include <string>

#include "economy/TimerRules.h"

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

// The refill earned in `elapsedSeconds` since the last save (a negative span counts as none),
// by the timers' rule (TimerRules): the seconds left at the save end the first period, each
// further whole period adds a point up to 30, and the remainder of the current period is kept.
// Energy at or above 30 stays as it is and stops the countdown. `resttime` is the span's
// remainder of whole periods.
OfflineRefill staminaDefine(EnergyState& state, std::int64_t elapsedSeconds);
// The same from a timer's result.
OfflineRefill refillOf(const timers::Elapsed& elapsed);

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
