/*
 * Turns plain score records into stars, unlocks and story steps, keeping no state between calls. A
 * score is judged against a band set, which for a campaign level follows from its mission and
 * number. progressOf runs this over the whole campaign, and its result feeds the checks that open
 * missions and levels and pick the title, so it has to be built again after a record changes. The
 * story works from the raw scores instead, together with the step the caller has kept.
 */
#include "progression/CampaignMap.h"

#include "rules/MissionCodes.h"

namespace vantor::map {

const BandSet& bandSetOf(int scoreselect) {
    if (scoreselect == 2) return kBandY;
    if (scoreselect == 3) return kBandZ;
    return kBandX;
}

// The bands meet without gaps for whole scores, so only a score below set.one earns nothing. With
// kBandX, 4499 gives one star, 4500 two and 6000 three.
int starsOf(int score, const BandSet& set) {
    if (score >= set.three) return 3;
    if (score >= set.two && score <= set.twoUpper) return 2;
    if (score >= set.one && score <= set.oneUpper) return 1;
    return 0;
}

// Missions 1 to 3 use set 1 throughout, and so do levels 1 to 5 of the later ones. Levels 6 to 10
// of missions 4 and 5 use set 2; mission 6 uses set 2 for levels 6 to 8 and set 3 for 9 and 10.
int scoreselectOfLevel(int mission, int level) {
    if (level <= 5 || mission <= 3) return 1;
    if (mission <= 5 || level <= 8) return 2;
    return 3;
}

int levelStars(const scores::ScoreRecords& records, int mission, int level) {
    return starsOf(records.level(mission, level), bandSetOf(scoreselectOfLevel(mission, level)));
}

CampaignProgress progressOf(const scores::ScoreRecords& records) {
    CampaignProgress progress;
    for (int m = 1; m <= scores::kMissions; ++m) {
        for (int l = 1; l <= scores::kLevels; ++l) {
            int stars = levelStars(records, m, l);
            progress.stars[static_cast<size_t>(m - 1)][static_cast<size_t>(l - 1)] = stars;
            progress.starcount += stars;
            if (stars > 0) ++progress.cleared[static_cast<size_t>(m - 1)];
        }
    }
    // Added to the total only: the Vantor-mode best never counts towards a cleared mission.
    progress.starcount += starsOf(records.score70, kBandZ);
    return progress;
}

bool missionOpen(const CampaignProgress& progress, int mission) {
    if (mission <= 1) return true;
    if (mission > scores::kMissions + 1) return false;
    // Mission m depends on mission m - 1, stored at index m - 2, so mission 7 reads the last
    // entry.
    return progress.cleared[static_cast<size_t>(mission - 2)] == scores::kLevels;
}

int earnedTitle(const CampaignProgress& progress) {
    int title = 0;
    for (int m = 1; m <= scores::kMissions; ++m) {
        if (progress.cleared[static_cast<size_t>(m - 1)] == scores::kLevels) title = m;
    }
    return title;
}

bool levelOpen(const CampaignProgress& progress, int mission, int level) {
    // Answered before the range check, because level 1 has no predecessor to look up.
    if (level == 1) return true;
    if (!MissionCode::isCampaign(mission) || level < 1 || level > scores::kLevels) return false;
    return progress.stars[static_cast<size_t>(mission - 1)][static_cast<size_t>(level - 2)] > 0;
}

int panelLevel(int mission, int level) {
    if (!MissionCode::isCampaign(mission)) return level;
    return level >= 1 && level <= scores::kLevels ? level : 1;
}

std::optional<int> nextLevelAfter(int mission, int level, int best) {
    if (!MissionCode::isCampaign(mission) || level < 1 || level >= scores::kLevels)
        return std::nullopt;
    // For mission 4, level 6, a best of 5999 offers nothing and 6000 offers level 7.
    if (starsOf(best, bandSetOf(scoreselectOfLevel(mission, level))) == 0) return std::nullopt;
    return level + 1;
}

int modeStars(const scores::ScoreRecords& records, int mission) {
    switch (mission) {
        case MissionCode::kVantor:
            return starsOf(records.score70, kBandZ);
        case MissionCode::kPractice:
            return starsOf(records.practicescore, kBandZ);
        case MissionCode::kMoveMode:
            return starsOf(records.movescore, kBandX);
        case MissionCode::kTimeMode:
            return starsOf(records.timescore, kBandX);
        case MissionCode::kTimeAttack:
            // Any clear within the ten minutes is worth all three.
            return records.rankscore != 0 && records.rankscore != scores::kTimeAttackSeconds ? 3
                                                                                             : 0;
        default:
            return -1;
    }
}

StoryShown advanceStory(int vantorchk, const scores::ScoreRecords& r) {
    StoryShown shown;
    shown.vantorchk = vantorchk;
    // A player who has done everything already skips the pictures (the ending needs more).
    if (r.timescore >= 3000 && r.campaign[10] >= 3000 && r.campaign[20] >= 3000 &&
        r.campaign[30] >= 3000 && r.campaign[40] >= 6000 && r.campaign[50] >= 6000 &&
        r.campaign[60] >= 9000 && r.score70 >= 10) {
        shown.changed = shown.vantorchk != kStoryEnd;
        shown.vantorchk = kStoryEnd;
    }
    const bool steps[] = {
        r.timescore >= 3000,    r.campaign[10] >= 3000, r.campaign[20] >= 3000,
        r.campaign[30] >= 3000, r.campaign[40] >= 6000, r.campaign[50] >= 6000,
        r.campaign[60] >= 9000, r.score70 >= 100,
    };
    for (int step = 0; step < kStoryEnd; ++step) {
        // The comparison uses the step just reached, so one call can advance several steps: from 0
        // with only the first three conditions met, it ends at 3 with picture 2.
        if (shown.vantorchk != step || !steps[step]) continue;
        shown.vantorchk = step + 1;
        shown.changed = true;
        if (step == kStoryEnd - 1) {
            shown.ending = true;
        } else {
            shown.picture = step;
            shown.faceBtn = step > 0;
        }
    }
    return shown;
}

}  // namespace vantor::map
