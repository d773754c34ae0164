/*
 * Turns button presses into the mission, level, scoreselect and tutorial values of the loaded
 * record. A mode button writes a whole row of constants through select. The campaign takes two
 * presses: a mission button stores the mission, then a level button stores the level and derives
 * scoreselect from that mission, so the order matters. The setters are static and take the record
 * as a parameter; describe binds them by name to the live record, and registerProgression gives
 * the engine the factories.
 */
#include "progression/GameSelectManager.h"

#include <string>

#include "app/DataController.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "progression/LockedNotice.h"
#include "progression/RankedGameManager.h"
#include "progression/ScoreManager.h"
#include "progression/UnlockManager.h"
#include "progression/VantorUIManager.h"

namespace vantor {
namespace {

GameData& record() {
    return DataController::Instance().gameData();
}

// The codes each mode button writes: one table, one implementation behind the named handlers.
struct ModeCode {
    int mission;
    int level;
    int scoreselect;
    bool tutorial;  // the tutorial also switches the guided game on
};
constexpr ModeCode kTutorial{GameSelectManager::kTutorialMission,
                             GameSelectManager::kTutorialMission, 1, true};
// Same mission and level as kTutorial: only scoreselect (3, not 1) and the tutorial flag tell the
// two apart.
constexpr ModeCode kPractice{GameSelectManager::kTutorialMission,
                             GameSelectManager::kTutorialMission, 3, false};
constexpr ModeCode kMove{GameSelectManager::kMoveMission, GameSelectManager::kMoveMission, 1,
                         false};
constexpr ModeCode kTime{GameSelectManager::kTimeMission, GameSelectManager::kTimeMission, 1,
                         false};
constexpr ModeCode kRank{GameSelectManager::kTimeAttackMission,
                         GameSelectManager::kTimeAttackMission, 3, false};
constexpr ModeCode kVantor{GameSelectManager::kVantorMission, 0, 3, false};

// Only raises the tutorial flag, never clears it. Clearing is done by the handlers in describe, so
// a direct call of PracticeSelect leaves a set flag set.
void select(GameData& data, const ModeCode& code) {
    data.mission = code.mission;
    data.level = code.level;
    data.scoreselect = code.scoreselect;
    if (code.tutorial) data.tutorial = 1;
}

}  // namespace

void GameSelectManager::TutorialSelect(GameData& data) {
    select(data, kTutorial);
}
void GameSelectManager::PracticeSelect(GameData& data) {
    select(data, kPractice);
}
void GameSelectManager::MoveSelect(GameData& data) {
    select(data, kMove);
}
void GameSelectManager::TimeSelect(GameData& data) {
    select(data, kTime);
}
void GameSelectManager::RankSelect(GameData& data) {
    select(data, kRank);
}
void GameSelectManager::mission7Select(GameData& data) {
    select(data, kVantor);
}

// A mission button only names the mission; the level button that follows sets the rest.
void GameSelectManager::missionSelect(GameData& data, int mission) {
    data.mission = mission;
}

// The mission must already be in the record when level is above 5. Mission 5 shows the three
// bands: level 3 gives goal 1 without looking at the mission, level 7 gives 2 through MLS2, level
// 9 gives 2 through MLS3.
void GameSelectManager::levelSelect(GameData& data, int level) {
    data.level = level;
    if (level <= 5) {
        data.scoreselect = 1;
    } else if (level <= 8) {
        MLS2(data);
    } else {
        MLS3(data);
    }
}

void GameSelectManager::MLS2(GameData& data) {
    data.scoreselect = data.mission >= 1 && data.mission <= 3 ? 1 : 2;
}

// Any mission code outside the campaign keeps the goal it had.
void GameSelectManager::MLS3(GameData& data) {
    if (data.mission >= 1 && data.mission <= 3) {
        data.scoreselect = 1;
    } else if (data.mission == 4 || data.mission == 5) {
        data.scoreselect = 2;
    } else if (data.mission == 6) {
        // Mission 6 is where the two upper bands differ: level 7 gives it 2 through MLS2, level 9
        // gives it 3 here.
        data.scoreselect = 3;
    }
}

void GameSelectManager::describe(Binder& b) {
    b.handler("TutorialSelect", [this] {
        TutorialSelect(record());
        // The magic tip of the menu would cover the tutorial's first steps.
        if (UnlockManager::instance) {
            if (GameObject* tip = engine().findAny("Magictip")) tip->setActive(false);
        }
    });
    // The tutorial flag stays set until the board's tutorial ends it; a player who picks another
    // mode plays that mode, not the tutorial again.
    auto played = [](void (*select)(GameData&)) {
        // The returned handler copies the function pointer, so it does not depend on this local
        // after describe returns. The flag is cleared before the setter runs, which leaves the
        // setter the last word on it.
        return [select] {
            GameData& data = record();
            data.tutorial = 0;
            select(data);
        };
    };
    b.handler("PracticeSelect", played(PracticeSelect));
    b.handler("MoveSelect", played(MoveSelect));
    b.handler("TimeSelect", played(TimeSelect));
    b.handler("RankSelect", played(RankSelect));
    // These handlers leave the tutorial flag alone; the level button pressed next clears it.
    for (int mission = 1; mission <= 6; ++mission) {
        b.handler("mission" + std::to_string(mission) + "Select",
                  [mission] { missionSelect(record(), mission); });
    }
    // Wrapped like a mode button because its row also sets level and scoreselect, so no level
    // press has to follow.
    b.handler("mission7Select", played(mission7Select));
    for (int level = 1; level <= 10; ++level) {
        b.handler("Level" + std::to_string(level) + "Select", [level] {
            record().tutorial = 0;
            levelSelect(record(), level);
        });
    }
    b.handler("MLS2", [] { MLS2(record()); });
    b.handler("MLS3", [] { MLS3(record()); });
}

// These factories ignore their JSON argument. LockedNotice has its own registration function
// because its factory reads a property from it.
void registerProgression(Engine& engine) {
    engine.registerComponent("GameSelectManager", [](const nlohmann::json&) {
        return std::make_unique<GameSelectManager>();
    });
    engine.registerComponent(
        "ScoreManager", [](const nlohmann::json&) { return std::make_unique<ScoreManager>(); });
    engine.registerComponent("RankedGameManager", [](const nlohmann::json&) {
        return std::make_unique<RankedGameManager>();
    });
    engine.registerComponent("VantorUIManager", [](const nlohmann::json&) {
        return std::make_unique<VantorUIManager>();
    });
    registerLockedNotice(engine);
}

}  // namespace vantor
