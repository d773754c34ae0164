#include "progression/GameSelectManager.h"

#include <string>

#include "app/DataController.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace vantor {
namespace {

GameData& record() {
    return DataController::Instance().gameData();
}

}  // namespace

void GameSelectManager::TutorialSelect(GameData& data) {
    data.mission = kTutorialMission;
    data.level = kTutorialMission;
    data.scoreselect = 1;
    data.tutorial = 1;
}

void GameSelectManager::PracticeSelect(GameData& data) {
    data.mission = kTutorialMission;
    data.level = kTutorialMission;
    data.scoreselect = 3;
}

void GameSelectManager::MoveSelect(GameData& data) {
    data.mission = kMoveMission;
    data.level = kMoveMission;
    data.scoreselect = 1;
}

void GameSelectManager::TimeSelect(GameData& data) {
    data.mission = kTimeMission;
    data.level = kTimeMission;
    data.scoreselect = 1;
}

void GameSelectManager::RankSelect(GameData& data) {
    data.mission = kTimeAttackMission;
    data.level = kTimeAttackMission;
    data.scoreselect = 3;
}

// A mission button only names the mission; the level button that follows sets the rest.
void GameSelectManager::missionSelect(GameData& data, int mission) {
    data.mission = mission;
}

void GameSelectManager::mission7Select(GameData& data) {
    data.mission = kVantorMission;
    data.level = 0;
    data.scoreselect = 3;
}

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
        data.scoreselect = 3;
    }
}

void GameSelectManager::describe(Binder& b) {
    b.handler("TutorialSelect", [this] {
        TutorialSelect(record());
        // The magic tip of the menu would cover the tutorial's first steps.
        if (engine().manager("UnlockManager")) {
            if (GameObject* tip = engine().findAny("Magictip")) tip->setActive(false);
        }
    });
    b.handler("PracticeSelect", [] { PracticeSelect(record()); });
    b.handler("MoveSelect", [] { MoveSelect(record()); });
    b.handler("TimeSelect", [] { TimeSelect(record()); });
    b.handler("RankSelect", [] { RankSelect(record()); });
    for (int mission = 1; mission <= 6; ++mission) {
        b.handler("mission" + std::to_string(mission) + "Select",
                  [mission] { missionSelect(record(), mission); });
    }
    b.handler("mission7Select", [] { mission7Select(record()); });
    for (int level = 1; level <= 10; ++level) {
        b.handler("Level" + std::to_string(level) + "Select",
                  [level] { levelSelect(record(), level); });
    }
    b.handler("MLS2", [] { MLS2(record()); });
    b.handler("MLS3", [] { MLS3(record()); });
}

void registerProgression(Engine& engine) {
    engine.registerComponent("GameSelectManager", [](const nlohmann::json&) {
        return std::make_unique<GameSelectManager>();
    });
}

}  // namespace vantor
