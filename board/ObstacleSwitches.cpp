// Which obstacle kinds a game switches on as its best rune grows: the campaign table (by
// mission and level) and the free mode's fixed ladder (rules/ModeRules), switched on as the
// rules do (rules/Obstacles). A kind once on stays on; what it does then is the obstacles' own
// business.

#include "app/DataController.h"
#include "board/GameManager.h"
#include "rules/ModeRules.h"
#include "rules/Obstacles.h"

namespace vantor {

void GameManager::GameRule2() {
    const GameData& data = DataController::Instance().gameData();
    std::vector<rules::GameEvent> events;
    rules::switchObstaclesOn(
        obstacles, rules::campaignObstaclesOn(data.mission, data.level, scoring.clearrune), events);
}

void GameManager::BounsGame() {
    const GameData& data = DataController::Instance().gameData();
    std::vector<rules::GameEvent> events;
    rules::switchObstaclesOn(obstacles, rules::freeModeObstaclesOn(data.mission, scoring.clearrune),
                             events);
}

}  // namespace vantor
