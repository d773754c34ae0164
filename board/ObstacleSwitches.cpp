// Which obstacle kinds a game switches on as its best rune grows: the campaign table (by
// mission and level) and the free mode's fixed ladder (rules/ModeRules). The rules switch them
// after every move (ObstacleOn); GameRule2 and BounsGame apply the tables to the state as it
// stands (scripts call them after setting a best rune). A kind once on stays on; what it does
// then is the obstacles' own business.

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
