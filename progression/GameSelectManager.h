#pragma once
// The mode menu's and the campaign map's selection buttons: each writes which mode, mission,
// level and score goal the next game is played with into the player record. The board reads
// these codes when the Game scene starts. Stateless; the record is saved by whoever saves next.

#include "engine/Component.h"
#include "rules/MissionCodes.h"

namespace vantor {

class Engine;
struct GameData;

class GameSelectManager : public Component {
public:
    // Selection codes of the player record's `mission` (app/MissionCodes.h).
    static constexpr int kTutorialMission = MissionCode::kPractice;
    static constexpr int kMoveMission = MissionCode::kMoveMode;
    static constexpr int kTimeMission = MissionCode::kTimeMode;
    static constexpr int kTimeAttackMission = MissionCode::kTimeAttack;
    static constexpr int kVantorMission = MissionCode::kVantor;

    const char* className() const override { return "GameSelectManager"; }
    bool isManager() const override { return true; }
    void describe(Binder& binder) override;

    // The handlers work on any record, so the command line can use them without a scene.
    static void TutorialSelect(GameData& data);
    static void PracticeSelect(GameData& data);
    static void MoveSelect(GameData& data);
    static void TimeSelect(GameData& data);
    static void RankSelect(GameData& data);
    static void missionSelect(GameData& data, int mission);  // mission1Select ... mission6Select
    static void mission7Select(GameData& data);
    static void levelSelect(GameData& data, int level);  // Level1Select ... Level10Select
    static void MLS2(GameData& data);
    static void MLS3(GameData& data);
};

void registerProgression(Engine& engine);

}  // namespace vantor
