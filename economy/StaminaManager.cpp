#include "economy/StaminaManager.h"

#include "app/DataController.h"
#include "economy/NetworkTime.h"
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
    if (instance == this) instance = nullptr;
}

void StaminaManager::showText(const char* widget, const std::string& text) const {
    setObjectText(engine(), widget, text);
}

void StaminaManager::LoadData() {
    const NetworkTimeReading now =
        readTimerTime(engine().frameCount(), "에너지", "nothing earned while away");
    timenow = now.text.value_or(std::string());
    NowTime = now.text ? parseRecordTime(*now.text) : std::nullopt;

    GameData& data = DataController::Instance().gameData();
    timestring = data.LastTime;
    totalEnergy = data.totalEnergy;
    restEnergyTime = data.restEnergyTime;
    startnow = 1;
    showText("LastLoginTime", timestring);
    Log::info("에너지 로드");

    StaminaDefine();
    TextString();
    beginCountdown();
}

void StaminaManager::StaminaDefine() {
    datetime = parseRecordTime(timestring);
    if (NowTime && !datetime)
        Log::warning("에너지: the stored time \"" + timestring + "\" is unreadable");
    energy::EnergyState state{totalEnergy, restEnergyTime};
    const energy::OfflineRefill refill =
        energy::staminaDefine(state, elapsedSinceSave(NowTime, timestring));
    totalEnergy = state.totalEnergy;
    restEnergyTime = state.restEnergyTime;
    recoveryStaminaNum = refill.recoveryStaminaNum;
    resttime = refill.resttime;
}

void StaminaManager::TextString() {
    energy::EnergyState state{totalEnergy, restEnergyTime};
    const energy::EnergyDisplay display = energy::textString(state);
    totalEnergy = state.totalEnergy;
    restEnergyTime = state.restEnergyTime;
    showText("staminacounter", display.counter);
    setObjectText(engine(), "staminatext", display.energy);
    setObjectTextColor(engine(), "staminatext", display.full ? kFull : kBelowFull);
}

void StaminaManager::SaveData() {
    const NetworkTimeReading now =
        readTimerTime(engine().frameCount(), "에너지", "the time of the last save is kept");
    timelast = now.text.value_or(std::string());
    GameData& data = DataController::Instance().gameData();
    // Without a network time the stored one stays: a guess would hand out or take away energy
    // at the next load.
    if (now.text) data.LastTime = *now.text;
    data.totalEnergy = totalEnergy;
    data.restEnergyTime = restEnergyTime;
    DataController::Instance().SaveGameData();
    Log::info("에너지 저장");
}

void StaminaManager::changeEnergy(int energy) {
    totalEnergy = energy;
    SaveData();  // saves the record as well
    TextString();
    if (totalEnergy < maxStaminaValue) beginCountdown();
}

void StaminaManager::beginCountdown() {
    if (countdownRunning) return;
    engine().startRoutine(*this, countdown());
}

Routine StaminaManager::countdown() {
    countdownRunning = true;
    for (;;) {
        co_await WaitSeconds{1.0};
        if (startnow != 1) continue;
        restEnergyTime -= 1;
        TextString();
    }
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
    b.field("timestring", timestring);
    b.field("timenow", timenow);
    b.field("timelast", timelast);
    b.field("startnow", startnow);
    b.fields().addReadOnly("countdownRunning",
                           [this] { return FieldTable::format(countdownRunning); });
    b.fields().addReadOnly("countdowns", [this] {
        return FieldTable::format(static_cast<int>(engine().scheduler().routineCount(this)));
    });
}

}  // namespace vantor
