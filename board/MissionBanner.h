#pragma once
// What the mission banner shows for a selection, free of any scene: the mode or mission and
// its level, the goal pictures, and which explanation picture goes with it.

#include <string>

namespace vantor::banner {

struct Selection {
    int mission = 0;
    int level = 0;
    int scoreselect = 1;
    bool korean = false;
    bool tutorial = false;  // the guided tutorial, a practice game (mission 100) of its own
};

struct Banner {
    // The title line; the mode name for the modes, "M - L" for a campaign level.
    std::string stageTxt;
    // The two level texts (the banner's and the start panel's): the level, else the mode name.
    std::string levelTxt;
    std::string mark;      // the mode mark shown: "Practice", "Move", "Time", "Rank", "Mission"
    int missionTitle = 0;  // M1title ... M7title, 0 for none
    // The goal pictures: Rune9 ... Rune11 on the banner, rune9 ... rune11 on the start panel
    // (the ninth to eleventh runes: the goal levels 8 to 10).
    int goalPicture = 9;
    int smallGoalPicture = 9;
};

Banner bannerFor(const Selection& selection);

// The explanation picture tutorial[i] of the selection: the mode's own, the obstacle a
// mission-1 level introduces, or for missions 2 to 6 a tip drawn by `drawTip` (uniform from
// its arguments, the second excluded). -1: none.
constexpr int kFirstTip = 10;
constexpr int kTipPictures = 7;  // 10 to 16
constexpr int kTipsEnd = kFirstTip + kTipPictures;
// The tutorial's own picture, after the tips: it is played as a practice game, whose picture
// promises no obstacles.
constexpr int kTutorialPicture = kTipsEnd;
constexpr int kExplanationPictures = kTutorialPicture + 1;
template <typename DrawTip>
int explanationPicture(int mission, int level, DrawTip drawTip);
// The same for a selection: the tutorial's picture for the tutorial, else the one above.
template <typename DrawTip>
int explanationPicture(const Selection& selection, DrawTip drawTip);

// What the banner's start control leads to: the first-game explanation until a practice
// score exists, then the tips (or, with tips off, the start panel).
enum class StartStep { FirstGameExplanation, Tip, StartPanel };
StartStep afterBanner(int practicescore, int gametip);
StartStep afterFirstGame(int gametip);

// Mission-1 levels introduce one obstacle each: cloud, black, X-block, bind, obstruction.
int missionOneObstaclePicture(int level);

template <typename DrawTip>
int explanationPicture(int mission, int level, DrawTip drawTip) {
    switch (mission) {
        case 100:
            return 0;
        case 200:
            return 1;
        case 300:
            return 2;
        case 400:
            return 3;
        case 7:
            return 4;
        case 1:
            return missionOneObstaclePicture(level);
        default:
            if (mission >= 2 && mission <= 6) return drawTip(kFirstTip, kTipsEnd);
            return -1;
    }
}

template <typename DrawTip>
int explanationPicture(const Selection& selection, DrawTip drawTip) {
    if (selection.tutorial && selection.mission == 100) return kTutorialPicture;
    return explanationPicture(selection.mission, selection.level, drawTip);
}

}  // namespace vantor::banner
