/*
 * Works out from plain values how far each goal has come, whether it can be claimed and what its
 * row shows. Sources goes into progressOf, whose result is indexed like kGoalTable; a goal's entry
 * then goes with its flag into rowState, or alone into barValue and progressText. The position in
 * the table is therefore the goal's identity, and its rows must stay in the order of GoalIndex. No
 * state is kept between calls.
 */
#include "progression/AchievementRules.h"

#include <algorithm>
#include <charconv>

#include "app/GameData.h"
#include "progression/GameSelectManager.h"

namespace vantor::achievements {
namespace {

// Serves as target, as bar maximum and as the cap in progressOf; a cap below the target would put
// the goal out of reach.
constexpr int kComboGoal = 100;
// Sixty campaign levels at three stars each make 180.
constexpr int kStarGoal = 180;
constexpr int kAdGoal = 100;

// Rubies for most goals; the magic set for the beginner, 100 rubies for every star.
const std::array<Goal, kGoals> kGoalTable = {{
    {"Mission1", "mission1", "mission1chk", "mission1", "Mission1OK", "SetMission1",
     "achieve_mission1", "summon1", kLevelsPerMission, kLevelsPerMission, Reward::Ruby20, 1},
    {"Mission2", "mission2", "mission2chk", "mission2", "Mission2OK", "SetMission2",
     "achieve_mission2", "summon2", kLevelsPerMission, kLevelsPerMission, Reward::Ruby20, 2},
    {"Mission3", "mission3", "mission3chk", "mission3", "Mission3OK", "SetMission3",
     "achieve_mission3", "summon3", kLevelsPerMission, kLevelsPerMission, Reward::Ruby20, 3},
    {"Mission4", "mission4", "mission4chk", "mission4", "Mission4OK", "SetMission4",
     "achieve_mission4", "summon4", kLevelsPerMission, kLevelsPerMission, Reward::Ruby20, 4},
    {"Mission5", "mission5", "mission5chk", "mission5", "Mission5OK", "SetMission5",
     "achieve_mission5", "summon5", kLevelsPerMission, kLevelsPerMission, Reward::Ruby20, 5},
    {"Mission6", "mission6", "mission6chk", "mission6", "Mission6OK", "SetMission6",
     "achieve_mission6", "summon6", kLevelsPerMission, kLevelsPerMission, Reward::Ruby20, 6},
    {"BestCombo", "bestCombo", "bestCombochk", "combochk", "BestComboOK", "SetCombo",
     "achieve_combo", "combo_burst", kComboGoal, kComboGoal, Reward::Ruby20, 0},
    // Reached from 180 up: the Vantor-mode stars can take the total to 183.
    {"VantorStar", "vantorStar", "vantorStarchk", "starchk", "VantorStarOK", "SetStar",
     "achieve_stars", "star_big_on", kStarGoal, kStarGoal, Reward::Ruby100, 0},
    {"MasterClear", "masterClear", "masterClearchk", "masterclearchk", "MasterClearOK",
     "SetMasterClear", "achieve_master", "icon_trophy", 1, 1, Reward::Ruby20, 7},
    {"TimeAttack", "timeAttack", "timeAttackchk", "timeattackchk", "TimeAttackOK", "SetTime",
     "achieve_timeattack", "icon_clock", 1, 1, Reward::Ruby20, 0},
    {"ChoboGamer", "choboGamer", "choboGamerchk", "chobochk", "ChoboGamerOK", "SetChobo",
     "achieve_beginner", "magic1", 3, 3, Reward::MagicSet, 0},
    {"ADView", "adview", "adviewchk", "adviewchk", "FindRubyOK", "SetAD", "achieve_ads",
     "icon_play", kAdGoal, kAdGoal, Reward::Ruby20, 0},
}};

}  // namespace

int rewardPicture(Reward reward) {
    switch (reward) {
        case Reward::Ruby20:
            return 1;
        case Reward::MagicSet:
            return 2;
        case Reward::Ruby100:
            return 3;
    }
    // Reached only by a value outside the enumerators, which gets the picture for 20 rubies.
    return 1;
}

const std::array<Goal, kGoals>& goals() {
    return kGoalTable;
}

// Compares three of a row's names and not its key or fields: "Mission1", "Mission1OK" and
// "SetMission1" all give 0, while "mission1" gives nullopt.
std::optional<int> goalNamed(const std::string& name) {
    for (int i = 0; i < kGoals; ++i) {
        const Goal& g = kGoalTable[static_cast<size_t>(i)];
        if (name == g.claimHandler || name == g.flagWriter || name == g.object) return i;
    }
    return std::nullopt;
}

// Runs the level buttons' own selection on a scratch record, so a change to the score goals there
// carries over to the mission goals. Mission 4 level 7 goes through MLS2 to set 2 and gives 6000;
// mission 6 level 9 goes through MLS3 to set 3 and gives 12000.
int clearScoreOf(int mission, int level) {
    // The band set of a level is the one its level button selects.
    GameData selection;
    // The mission has to be written first, because levelSelect reads it back from the record to
    // choose the set of levels 6 to 10.
    GameSelectManager::missionSelect(selection, mission);
    GameSelectManager::levelSelect(selection, level);
    constexpr int kOneStar[] = {3000, 6000, 12000};
    // MLS3 leaves scoreselect as it was for a mission outside the campaign, so the clamp keeps the
    // index within the three bounds whatever the record held.
    const int set = std::clamp(selection.scoreselect, 1, 3);
    return kOneStar[set - 1];
}

std::array<int, kGoals> progressOf(const Sources& s) {
    std::array<int, kGoals> progress{};
    for (int mission = 1; mission <= kCampaignMissions; ++mission) {
        int cleared = 0;
        for (int level = 1; level <= kLevelsPerMission; ++level) {
            // The records lie mission after mission from index 0: mission 2 level 3 is 10 * 1 + 3
            // - 1 = 12, the thirteenth score.
            const int score =
                s.campaign[static_cast<size_t>(kLevelsPerMission * (mission - 1) + level - 1)];
            if (score >= clearScoreOf(mission, level)) ++cleared;
        }
        progress[static_cast<size_t>(kMission1 + mission - 1)] = cleared;
    }
    progress[kBestCombo] = std::min(s.bestcombo, kComboGoal);
    // Not capped, so a total of 183 reads "183/180" in the text while barValue stops the bar at
    // 180.
    progress[kVantorStar] = s.starcount;
    progress[kMasterClear] = s.score70 > 0 ? 1 : 0;
    progress[kTimeAttack] = s.rankscore > 0 ? 1 : 0;
    // Each basic mode counts once it has 3000: scores of 3000, 2999 and 5000 make 2 of the 3
    // asked.
    progress[kChoboGamer] = (s.practicescore >= kBasicModeGoal ? 1 : 0) +
                            (s.movescore >= kBasicModeGoal ? 1 : 0) +
                            (s.timescore >= kBasicModeGoal ? 1 : 0);
    progress[kAdView] = s.adview;
    return progress;
}

bool reached(int goal, int progress) {
    // An index outside the table counts as not reached, which also makes rowState hide it.
    if (goal < 0 || goal >= kGoals) return false;
    return progress >= kGoalTable[static_cast<size_t>(goal)].target;
}

int flagValue(const std::optional<std::string>& value) {
    // A key the account never got has never been claimed (accounts made before the flags were
    // written at creation have none).
    if (!value) return 0;
    int parsed = 0;
    const char* end = value->data() + value->size();
    auto [at, error] = std::from_chars(value->data(), end, parsed);
    // The whole text must be a number: from_chars stops at the first character that does not fit,
    // so without the end check "1x" would pass as 1 and look claimed. A number too large for an
    // int gives -1 as well.
    return error == std::errc() && at == end ? parsed : -1;
}

Flag flagOf(int value) {
    if (value == 0) return Flag::Unclaimed;
    if (value == 1) return Flag::Claimed;
    return Flag::Unknown;
}

Flag flagFrom(const std::optional<std::string>& value) {
    return flagOf(flagValue(value));
}

RowState rowState(int goal, int progress, Flag flag) {
    if (!reached(goal, progress)) return RowState::Hidden;
    switch (flag) {
        case Flag::Unclaimed:
            return RowState::Claimable;
        case Flag::Claimed:
            return RowState::Claimed;
        // Such a goal may have been claimed already, so no claim button is offered on a flag that
        // cannot be read.
        case Flag::Unknown:
            break;
    }
    return RowState::Hidden;
}

int barValue(int goal, int progress) {
    if (goal < 0 || goal >= kGoals) return 0;
    return std::clamp(progress, 0, kGoalTable[static_cast<size_t>(goal)].barMaximum);
}

std::string progressText(int goal, int progress) {
    if (goal < 0 || goal >= kGoals) return {};
    // With 130 advertisements watched the text reads "100/100"; the other goals print their
    // progress as it is.
    const int shown = goal == kAdView ? barValue(goal, progress) : progress;
    return std::to_string(shown) + "/" +
           std::to_string(kGoalTable[static_cast<size_t>(goal)].barMaximum);
}

}  // namespace vantor::achievements
