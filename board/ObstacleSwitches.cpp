// Which obstacle kinds a game switches on as its best rune grows: the campaign table (by
// mission and level) and the free mode's fixed ladder (rules/ModeRules). A kind once on stays
// on; what it does then is the obstacles' own business.

#include "app/DataController.h"
#include "board/GameManager.h"
#include "rules/ModeRules.h"

namespace vantor {

void GameManager::GameRule2() {
    const GameData& data = DataController::Instance().gameData();
    for (ObstacleKind kind :
         rules::campaignObstaclesOn(data.mission, data.level, scoring.clearrune))
        obstacles.switchOf(kind) = 1;
}

void GameManager::BounsGame() {
    const GameData& data = DataController::Instance().gameData();
    for (ObstacleKind kind : rules::freeModeObstaclesOn(data.mission, scoring.clearrune))
        obstacles.switchOf(kind) = 1;
}

}  // namespace vantor
