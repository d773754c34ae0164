#include "board/MissionBanner.h"

#include "rules/MissionCodes.h"

namespace vantor::banner {
namespace {

struct ModeRow {
    int mission;
    const char* mark;
    const char* korean;
    const char* english;
};

const ModeRow kModes[] = {
    {MissionCode::kPractice, "Practice", "연습모드", "Practice"},
    {MissionCode::kMoveMode, "Move", "이동모드", "Move"},
    {MissionCode::kTimeMode, "Time", "시간모드", "Time"},
    {MissionCode::kTimeAttack, "Rank", "타임어택모드", "TimeAttack"},
    {MissionCode::kVantor, "Mission", "반토르모드", "Vantor"},
};

}  // namespace

Banner bannerFor(const Selection& s) {
    Banner b;
    if (MissionCode::isCampaign(s.mission)) {
        b.stageTxt = std::to_string(s.mission) + " - " + std::to_string(s.level);
        b.mark = "Mission";
        b.missionTitle = s.mission;
    }
    for (const ModeRow& row : kModes) {
        if (row.mission != s.mission) continue;
        b.mark = row.mark;
        b.stageTxt = s.korean ? row.korean : row.english;
        b.levelTxt = b.stageTxt;
        if (s.mission == MissionCode::kVantor) b.missionTitle = 7;
    }
    // The tutorial is played as a practice game; its banner says which of the two it is.
    if (s.tutorial && s.mission == MissionCode::kPractice) {
        b.stageTxt = s.korean ? "튜토리얼" : "Tutorial";
        b.levelTxt = b.stageTxt;
    }
    if (s.level >= 1 && s.level <= 10)
        b.levelTxt = (s.korean ? "레벨 " : "Level ") + std::to_string(s.level);
    const int select = s.scoreselect >= 1 && s.scoreselect <= 3 ? s.scoreselect : 1;
    b.goalPicture = 8 + select;
    // The start panel shows the same goal as the banner: the goal rune of every mode with the
    // hardest difficulty is the eleventh rune (level 10).
    b.smallGoalPicture = b.goalPicture;
    return b;
}

int missionOneObstaclePicture(int level) {
    if (level < 1 || level > 10) return -1;
    return 5 + (level - 1) % 5;
}

StartStep afterBanner(int practicescore, int gametip) {
    if (practicescore == 0) return StartStep::FirstGameExplanation;
    return afterFirstGame(gametip);
}

StartStep afterFirstGame(int gametip) {
    return gametip != 0 ? StartStep::StartPanel : StartStep::Tip;
}

}  // namespace vantor::banner
