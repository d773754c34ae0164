#pragma once
// The twelve achievements of the menu, free of scenes and of the backend: the goal table (scene
// names, backend keys, bar maxima, rewards), the progress of each goal from the player's score
// records, the star total and the watched-ads count, when a goal can be claimed, and the texts
// of the bars. AchieveManager shows what these decide and does the claiming.

#include <array>
#include <optional>
#include <string>

namespace vantor::achievements {

constexpr int kGoals = 12;
constexpr int kCampaignMissions = 6;
constexpr int kLevelsPerMission = 10;
constexpr int kCampaignLevels = kCampaignMissions * kLevelsPerMission;
constexpr int kBasicModeGoal = 3000;  // the score of each basic mode the beginner goal asks

enum class Reward { Ruby20, Ruby100, MagicSet };
// The picture RewardUI shows: Reward1 for 20 rubies, Reward2 for the magic set, Reward3 for 100.
int rewardPicture(Reward reward);

struct Goal {
    const char* object;         // bar "Mission1"; its button, mark and text add "Btn", "Chk", "Txt"
    const char* progressField;  // "mission1"
    const char* flagField;      // "mission1chk"
    const char* key;            // backend player-data key of the claimed flag, "mission1"
    const char* claimHandler;   // "Mission1OK"
    const char* flagWriter;     // "SetMission1"
    const char* textKey;        // the goal's description in the text tables
    const char* picture;        // sprite of the row
    int barMaximum;
    int target;  // reached at this progress or more
    Reward reward;
    int platformAchievement;  // 1..7: the Google Play Games achievement; 0: none
};

// In the order of the screen: missions 1..6, best combo, all stars, Vantor mode, time attack,
// beginner, advertisements.
const std::array<Goal, kGoals>& goals();
enum GoalIndex {
    kMission1 = 0,
    kBestCombo = 6,
    kVantorStar = 7,
    kMasterClear = 8,
    kTimeAttack = 9,
    kChoboGamer = 10,
    kAdView = 11,
};
// Index of the goal whose claim handler, flag writer or object is `name`; nullopt otherwise.
std::optional<int> goalNamed(const std::string& name);

// What progress is computed from: ScoreManager's records, the campaign map's star total and the
// count of watched advertisements (player data).
struct Sources {
    int practicescore = 0, movescore = 0, timescore = 0;
    int rankscore = 0;  // 600 minus the best time-attack clear in seconds; 0 = none
    int score70 = 0;    // Vantor-mode best
    int bestcombo = 0;
    std::array<int, kCampaignLevels> campaign{};  // score01 ... score60
    int starcount = 0;
    int adview = 0;
};

// The one-star lower bound of campaign level `level` (1..10) of `mission` (1..6): the first
// bound of the level's band set (3000, 6000 or 12000).
int clearScoreOf(int mission, int level);

// Progress of every goal, in the order of goals(). The best combo counts at most 100; the
// advertisement count is the raw count (its bar and bar text cap it, its bare count does not).
std::array<int, kGoals> progressOf(const Sources& sources);

bool reached(int goal, int progress);

// A claimed flag is "0" or "1" on the backend; any other text ("2", "x") is neither, and such a
// goal shows neither its claim button nor its claimed mark. A missing key counts as "0".
enum class Flag { Unclaimed, Claimed, Unknown };
Flag flagFrom(const std::optional<std::string>& value);
// The flag as AchieveManager keeps it: the int of the backend text, -1 when it is no number.
int flagValue(const std::optional<std::string>& value);
Flag flagOf(int value);

// What a row shows: below its target nothing (neither button nor mark), reached and unclaimed
// the claim button, reached and claimed the claimed mark. A claimed goal whose progress has
// dropped below its target again shows neither.
enum class RowState { Hidden, Claimable, Claimed };
RowState rowState(int goal, int progress, Flag flag);

// The value a bar takes: the progress, at most the bar's maximum.
int barValue(int goal, int progress);
// "7/10": what the bar's text shows (value capped like the bar for the advertisements).
std::string progressText(int goal, int progress);

}  // namespace vantor::achievements
