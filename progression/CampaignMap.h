#pragma once
// The rules of the campaign map, as plain values: the three star band sets, the stars of a
// level or a mode panel, the cleared levels of each mission, the missions they open, the star
// total and the story pictures that advance as missions are finished. VantorUIManager shows
// what these say.

#include <array>
#include <optional>

#include "progression/ScoreRecords.h"

namespace vantor::map {

// One, two and three stars: [one, oneUpper], [two, twoUpper], three and above.
struct BandSet {
    int one, oneUpper, two, twoUpper, three;
};
constexpr BandSet kBandX{3000, 4499, 4500, 5999, 6000};
constexpr BandSet kBandY{6000, 8999, 9000, 11999, 12000};
constexpr BandSet kBandZ{12000, 17999, 18000, 23999, 24000};

// The set of a score goal (`scoreselect` 1, 2, 3); X for anything else.
const BandSet& bandSetOf(int scoreselect);
int starsOf(int score, const BandSet& set);
// The score goal the level buttons give a campaign level.
int scoreselectOfLevel(int mission, int level);
int levelStars(const scores::ScoreRecords& records, int mission, int level);

struct CampaignProgress {
    std::array<std::array<int, scores::kLevels>, scores::kMissions>
        stars{};                                   // [mission-1][level-1]
    std::array<int, scores::kMissions> cleared{};  // levels with at least one star
    int starcount = 0;  // the 60 levels and the Vantor-mode best (set Z): at most 183
};
CampaignProgress progressOf(const scores::ScoreRecords& records);

// Mission 2 ... 7 opens when the mission before it has all ten levels cleared.
bool missionOpen(const CampaignProgress& progress, int mission);
// The title earned by the last finished mission (1-6), 0 before any.
int earnedTitle(const CampaignProgress& progress);
// Level 1 is always open; level L when level L - 1 has a star.
bool levelOpen(const CampaignProgress& progress, int mission, int level);

// The level the level panel shows and its Play starts: the chosen one, or level 1 while a
// campaign mission is selected and the record's level still holds a mode's code (a mission
// button leaves the level as it was until a level is pressed). Other selections keep theirs.
int panelLevel(int mission, int level);

// The level a cleared campaign game offers next: the following level, once the best of this
// one (`best`, this game included) has opened it; nullopt after level 10 or outside the campaign.
std::optional<int> nextLevelAfter(int mission, int level, int best);

// The title stars of a mode panel (`mission` 100, 200, 300, 400, 7); -1 for no mode.
int modeStars(const scores::ScoreRecords& records, int mission);

// The story: `vantorchk` 0 before the first picture, 1-7 after picture 0-6, 8 after the end.
constexpr int kStoryEnd = 8;
struct StoryShown {
    int vantorchk = 0;
    int picture = -1;      // MissionFace shown last (0-6), -1 when no step fired
    bool faceBtn = false;  // the pictures after the first come with the story button
    bool ending = false;   // EndUI
    bool changed = false;  // vantorchk moved: the record wants saving
};
StoryShown advanceStory(int vantorchk, const scores::ScoreRecords& records);

}  // namespace vantor::map
