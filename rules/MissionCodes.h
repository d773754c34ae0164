#pragma once
// The codes of GameData.mission, the selection the menu stores for the board: which mode or
// campaign mission the next game is.

namespace vantor {

struct MissionCode {
    static constexpr int kPractice = 100;  // the tutorial and practice: free, no limit
    static constexpr int kMoveMode = 200;
    static constexpr int kTimeMode = 300;
    static constexpr int kTimeAttack = 400;
    static constexpr int kVantor = 7;  // the free, ranked mode
    static constexpr int kFirstCampaign = 1;
    static constexpr int kLastCampaign = 6;
    static constexpr bool isCampaign(int mission) {
        return mission >= kFirstCampaign && mission <= kLastCampaign;
    }
};

}  // namespace vantor
