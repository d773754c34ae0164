#pragma once
// Energy on screen: holds the count, counts down to the next point once a second, and keeps
// the count, the seconds left and the UTC instant of the save in the record. Each scene that
// shows or spends energy (the menu, the board) has one; `instance` is the latest started.
//
// The rules are in EnergyRules; this shows them in the scene's widgets "staminatext" (the
// count, white below 30 and green at 30 or more), "staminacounter" (the countdown or "Full")
// and "LastLoginTime" (the stored time of the last save).
//
// The record's time and the countdown are kept by a TimerClock: without a network time the
// time is counted on from the last instant this run knew, by the monotonic clock, and the login
// layer's error panel shows.

#include <string>

#include "app/AwayClock.h"
#include "economy/EnergyRules.h"
#include "economy/TimerClock.h"
#include "engine/Component.h"

namespace vantor {

class StaminaManager : public Component, public AwayClock {
public:
    static StaminaManager* instance;
    static constexpr int recoveryTimePerStamina = energy::recoveryTimePerStamina;
    static constexpr int maxStaminaValue = energy::maxStaminaValue;

    const char* className() const override { return "StaminaManager"; }
    bool isManager() const override { return true; }
    void start() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    void LoadData();
    void ReStart() override { LoadData(); }
    void SaveData() override;
    // Energy spent and bought; the caller checks that there is enough or room to buy.
    void UseEnergy3() { changeEnergy(totalEnergy - 3); }
    void Energy10() { changeEnergy(totalEnergy + 10); }
    void Energy20() { changeEnergy(totalEnergy + 20); }
    void Energy30() { changeEnergy(totalEnergy + 30); }
    void Energy30Max() { changeEnergy(maxStaminaValue); }
    void StaminaDefine();
    void TextString();
    // False after a load that could not tell the energy (a first start with no network time):
    // no number shows and nothing is spent, bought or saved until a load can.
    bool energyKnown() const { return energyKnown_; }

    int totalEnergy = 0;
    int restEnergyTime = 0;
    int resttime = 0;
    int recoveryStaminaNum = 0;
    TimerClock clock{"에너지"};

private:
    bool energyKnown_ = true;
    void changeEnergy(int energy);
    void beginCountdown();
    void showText(const char* widget, const std::string& text) const;
};

}  // namespace vantor
