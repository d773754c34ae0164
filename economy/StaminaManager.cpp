/*
 * Loads the energy count from the record, adds what the time away has earned, shows it and counts
 * down to the next point. LoadData runs the whole chain; spending and buying go through
 * changeEnergy, which saves and shows the new total. The clock member keeps the time and the
 * energy rules work out counts and texts. A load that cannot tell the energy clears energyKnown_,
 * which blocks saves and changes until a later load succeeds.
 */
#include "economy/StaminaManager.h"

#include "app/DataController.h"
#include "app/LocalizedText.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneHelpers.h"
#include "engine/Widgets.h"

namespace vantor {

StaminaManager* StaminaManager::instance = nullptr;

namespace {

constexpr Color kBelowFull{1, 1, 1, 1};
constexpr Color kFull{0.55f, 0.94f, 0.48f, 1};

}  // namespace

void StaminaManager::start() {
    instance = this;
    LoadData();
}

void StaminaManager::onDestroy() {
    // A newer manager may have started before this one is destroyed; instance then points to that
    // one and must stay.
    if (instance == this) instance = nullptr;
}

void StaminaManager::showText(const char* widget, const std::string& text) const {
    setObjectText(engine(), widget, text);
}

void StaminaManager::LoadData() {
    GameData& data = DataController::Instance().gameData();
    // Must come before timeUnknown() and StaminaDefine(), which both work from what this load
    // reads.
    clock.load(engine().frameCount(), "only the time this run has counted is earned",
               data.LastTimeUtc, data.LastTime);
    totalEnergy = data.totalEnergy;
    restEnergyTime = data.restEnergyTime;
    energyKnown_ = !clock.timeUnknown();
    if (!energyKnown_) {
        // The record's 0 is no energy the player has: the connection notice shows (the time
        // source failed), and no number until a load can tell.
        Log::warning("에너지: no time to count the energy from, none is shown");
        showText("staminatext", "");
        showText("staminacounter", "");
        showText("LastLoginTime", "");
        return;
    }
    clock.startnow = 1;
    showText("LastLoginTime", clock.timestring);
    Log::info("에너지 로드");

    // The order matters: StaminaDefine counts the time away onto the values just copied from the
    // record, TextString shows the result, and the countdown runs on the seconds left.
    StaminaDefine();
    TextString();
    beginCountdown();
}

void StaminaManager::StaminaDefine() {
    const timers::Elapsed elapsed = clock.elapse(timers::kEnergy, {totalEnergy, restEnergyTime});
    const energy::OfflineRefill refill = energy::refillOf(elapsed);
    totalEnergy = elapsed.state.count;
    restEnergyTime = elapsed.state.rest;
    recoveryStaminaNum = refill.recoveryStaminaNum;
    resttime = refill.resttime;
}

void StaminaManager::TextString() {
    // The rule works on a copy, and both values are copied back, so a change it makes to them
    // reaches the members.
    energy::EnergyState state{totalEnergy, restEnergyTime};
    const energy::EnergyDisplay display = energy::textString(state);
    totalEnergy = state.totalEnergy;
    restEnergyTime = state.restEnergyTime;
    // The rule's word for a full bar is English; the player reads it in the table's language.
    showText("staminacounter",
             display.full ? localizedText("energy_full", display.counter) : display.counter);
    setObjectText(engine(), "staminatext", display.energy);
    setObjectTextColor(engine(), "staminatext", display.full ? kFull : kBelowFull);
}

void StaminaManager::SaveData() {
    if (!energyKnown_) return;  // nothing known to keep
    GameData& data = DataController::Instance().gameData();
    // Without a network time the instant this run has counted to is stored, so the next load
    // counts only the time after it.
    clock.stampSave(engine().frameCount(), "the time this run has counted is stored",
                    data.LastTimeUtc, data.LastTime);
    data.totalEnergy = totalEnergy;
    data.restEnergyTime = restEnergyTime;
    // The time texts and the count are all set by now and are saved together; a new count beside
    // an older time would earn the same span twice.
    DataController::Instance().SaveGameData();
    Log::info("에너지 저장");
}

void StaminaManager::changeEnergy(int energy) {
    if (!energyKnown_) return;
    // The argument is the new total, not a difference: UseEnergy3 at 12 passes 9. No range is
    // checked here.
    totalEnergy = energy;
    SaveData();  // saves the record as well
    TextString();
    if (totalEnergy < maxStaminaValue) beginCountdown();
}

void StaminaManager::beginCountdown() {
    // restEnergyTime goes in by reference, so the routine counts down the member itself and a
    // reload just gives it a new value. While a countdown runs, this call does nothing.
    clock.beginCountdown(*this, restEnergyTime, [this] { TextString(); });
}

void StaminaManager::describe(Binder& b) {
    b.handler("LoadData", [this] { LoadData(); });
    b.handler("ReStart", [this] { ReStart(); });
    b.handler("SaveData", [this] { SaveData(); });
    b.handler("UseEnergy3", [this] { UseEnergy3(); });
    b.handler("Energy10", [this] { Energy10(); });
    b.handler("Energy20", [this] { Energy20(); });
    b.handler("Energy30", [this] { Energy30(); });
    b.handler("Energy30Max", [this] { Energy30Max(); });
    b.handler("StaminaDefine", [this] { StaminaDefine(); });
    b.handler("TextString", [this] { TextString(); });

    b.field("totalEnergy", totalEnergy);
    b.field("restEnergyTime", restEnergyTime);
    b.field("resttime", resttime);
    b.field("recoveryStaminaNum", recoveryStaminaNum);
    b.fields().addReadOnly("energyKnown", [this] { return FieldTable::format(energyKnown_); });
    clock.describe(b);
    b.fields().addReadOnly("countdowns", [this] {
        return FieldTable::format(static_cast<int>(engine().scheduler().routineCount(this)));
    });
}

}  // namespace vantor
