// Which obstacle kinds a game switches on as its best rune grows: the campaign table (by
// mission and level) and the free mode's fixed ladder. A kind once on stays on; what it does
// then is the obstacles' own business.

#include <array>
#include <vector>

#include "app/DataController.h"
#include "app/MissionCodes.h"
#include "board/GameManager.h"

namespace vantor {
namespace {

using Kind = ObstacleKind;
constexpr Kind Cloud = Kind::Cloud, Black = Kind::Black, Xblock = Kind::Xblock, Bind = Kind::Bind,
               Banghae = Kind::Banghae;

// The kinds of each campaign level, in the order they come on.
using LevelKinds = std::vector<Kind>;
// Levels 6 to 10 repeat levels 1 to 5. With one kind per level, only the first threshold, rune 3,
// is ever used.
const std::array<LevelKinds, 10> kMission1 = {
    {{Cloud}, {Black}, {Xblock}, {Bind}, {Banghae}, {Cloud}, {Black}, {Xblock}, {Bind}, {Banghae}}};
// The ten rows are all the pairs that five kinds allow. The order within a row matters: the first
// kind comes on at rune 3, the second at rune 5.
const std::array<LevelKinds, 10> kMissions2And3 = {{{Cloud, Black},
                                                    {Cloud, Xblock},
                                                    {Cloud, Bind},
                                                    {Cloud, Banghae},
                                                    {Black, Xblock},
                                                    {Black, Bind},
                                                    {Black, Banghae},
                                                    {Xblock, Bind},
                                                    {Xblock, Banghae},
                                                    {Bind, Banghae}}};
// Again ten rows, one for each way to pick three of the five kinds.
const std::array<LevelKinds, 10> kMissions4And5 = {{{Cloud, Black, Xblock},
                                                    {Cloud, Black, Bind},
                                                    {Cloud, Black, Banghae},
                                                    {Cloud, Xblock, Bind},
                                                    {Cloud, Xblock, Banghae},
                                                    {Cloud, Bind, Banghae},
                                                    {Black, Xblock, Bind},
                                                    {Black, Xblock, Banghae},
                                                    {Black, Bind, Banghae},
                                                    {Xblock, Bind, Banghae}}};
// Four of five kinds can be picked in only five ways, so levels 6 to 10 repeat levels 1 to 5.
const std::array<LevelKinds, 10> kMission6 = {{{Cloud, Black, Xblock, Bind},
                                               {Cloud, Black, Xblock, Banghae},
                                               {Cloud, Black, Bind, Banghae},
                                               {Cloud, Xblock, Bind, Banghae},
                                               {Black, Xblock, Bind, Banghae},
                                               {Cloud, Black, Xblock, Bind},
                                               {Cloud, Black, Xblock, Banghae},
                                               {Cloud, Black, Bind, Banghae},
                                               {Cloud, Xblock, Bind, Banghae},
                                               {Black, Xblock, Bind, Banghae}}};

// The best-rune level at which the first, second, ... kind of a level comes on.
const std::vector<int> kThresholds2 = {3, 5};
// A threshold list needs at least as many entries as the longest row of the tables it serves,
// since GameRule2() indexes both with the same position and does not check.
const std::vector<int> kThresholds3 = {3, 5, 7};
// The extra entry stands in front, so the first kind of a level is already on at rune 1 and the
// other three follow the 3, 5, 7 rhythm.
const std::vector<int> kThresholds4 = {1, 3, 5, 7};

}  // namespace

// Picks the level's row and switches on each kind whose threshold the best rune has reached. In
// mission 4, level 3, a clearrune of 5 turns on Cloud and Black, while Banghae waits for 7. A
// level outside 1 to 10, or a mission outside 1 to 6, leaves the switches as they are.
void GameManager::GameRule2() {
    const GameData& data = DataController::Instance().gameData();
    if (data.level < 1 || data.level > 10) return;
    const std::array<LevelKinds, 10>* table = nullptr;
    const std::vector<int>* thresholds = nullptr;
    switch (data.mission) {
        case 1:
            table = &kMission1, thresholds = &kThresholds2;
            break;
        case 2:
        case 3:
            table = &kMissions2And3, thresholds = &kThresholds2;
            break;
        case 4:
        case 5:
            table = &kMissions4And5, thresholds = &kThresholds3;
            break;
        case 6:
            table = &kMission6, thresholds = &kThresholds4;
            break;
        default:
            return;
    }
    const LevelKinds& kinds = (*table)[data.level - 1];
    for (size_t i = 0; i < kinds.size(); ++i) {
        // Only 1 is ever written, so the rule can run again at any time, and a best rune that
        // jumps past several thresholds catches up on all of them in one call.
        if (scoring.clearrune >= (*thresholds)[i]) obstacles.switchOf(kinds[i]) = 1;
    }
}

// Acts only for the kVantor mission, which GameRule2() leaves to its default case unless its code
// lies in 1 to 6. Each step is tested on its own: a clearrune of 7 has Black, Cloud and Xblock on.
void GameManager::BounsGame() {
    if (DataController::Instance().gameData().mission != MissionCode::kVantor) return;
    static constexpr struct {
        Kind kind;
        int from;
    } kLadder[] = {{Black, 5}, {Cloud, 6}, {Xblock, 7}, {Bind, 8}, {Banghae, 9}};
    for (const auto& step : kLadder) {
        if (scoring.clearrune >= step.from) obstacles.switchOf(step.kind) = 1;
    }
}

}  // namespace vantor
