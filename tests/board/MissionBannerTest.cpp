// What the mission banner shows for a selection, without a scene.

#include "board/MissionBanner.h"

#include <gtest/gtest.h>

namespace vantor::banner {
namespace {

TEST(MissionBanner, NamesTheModeOrTheMissionAndLevel) {
    struct Case {
        Selection selection;
        const char* stage;
        const char* level;
        const char* mark;
        int title;
    };
    // The columns of a selection are mission, level, scoreselect, the Korean flag and the tutorial
    // flag; a row that stops at the fourth leaves the tutorial flag at its default. Korean changes
    // the stage and level texts but not the mark, which is "Time" for 300 and "Mission" for 7 in
    // either case. The title is the mission number for missions and 0 for the modes from 100 up.
    const Case cases[] = {
        {{100, 100, 3, false}, "Practice", "Practice", "Practice", 0},
        {{200, 200, 1, false}, "Move", "Move", "Move", 0},
        {{300, 300, 2, true}, "시간모드", "시간모드", "Time", 0},
        {{400, 400, 3, false}, "TimeAttack", "TimeAttack", "Rank", 0},
        {{7, 0, 3, false}, "Vantor", "Vantor", "Mission", 7},
        {{7, 0, 3, true}, "반토르모드", "반토르모드", "Mission", 7},
        {{3, 7, 2, false}, "3 - 7", "Level 7", "Mission", 3},
        {{6, 10, 1, true}, "6 - 10", "레벨 10", "Mission", 6},
        {{100, 100, 3, false, true}, "Tutorial", "Tutorial", "Practice", 0},
        {{100, 100, 3, true, true}, "튜토리얼", "튜토리얼", "Practice", 0},
        // Only a practice game is the tutorial: the flag alone names no other mode so.
        {{200, 200, 1, false, true}, "Move", "Move", "Move", 0},
    };
    for (const Case& c : cases) {
        const Banner b = bannerFor(c.selection);
        EXPECT_EQ(b.stageTxt, c.stage) << c.selection.mission;
        EXPECT_EQ(b.levelTxt, c.level) << c.selection.mission;
        EXPECT_EQ(b.mark, c.mark) << c.selection.mission;
        EXPECT_EQ(b.missionTitle, c.title) << c.selection.mission;
    }
}

// For a scoreselect of 1 to 3 the picture is 8 plus that value, so 2 gives 10. A scoreselect of 0
// gives 9 as well, the lowest goal, and not the 8 that the sum would yield.
TEST(MissionBanner, TheGoalPicturesFollowTheDifficulty) {
    struct Case {
        int mission, scoreselect, goal;
    };
    // The ninth to eleventh runes are the goal levels 8 to 10; both pictures show the same goal.
    const Case cases[] = {{200, 1, 9},  {300, 2, 10}, {200, 3, 11}, {300, 3, 11},
                          {100, 3, 11}, {7, 1, 9},    {1, 0, 9}};
    for (const Case& c : cases) {
        const Banner b = bannerFor({c.mission, 1, c.scoreselect, false});
        EXPECT_EQ(b.goalPicture, c.goal) << c.mission << "/" << c.scoreselect;
        EXPECT_EQ(b.smallGoalPicture, c.goal) << c.mission << "/" << c.scoreselect;
    }
}

TEST(MissionBanner, EachSelectionHasItsExplanationPicture) {
    // Stands in for the random draw where the picture must be fixed by the selection. The -1 it
    // returns is also the expected answer for mission 8, so the recorded failure, not the value,
    // is what shows that a draw took place.
    auto never = [](int, int) -> int {
        ADD_FAILURE() << "no tip drawn here";
        return -1;
    };
    struct Case {
        int mission, level, picture;
    };
    // In mission 1 the pictures repeat after five levels, 5 + (level - 1) % 5: level 8 gives 5 + 2
    // = 7, the same as level 3. Mission 8 has no picture, which is reported as -1.
    const Case cases[] = {{100, 100, 0}, {200, 200, 1}, {300, 300, 2}, {400, 400, 3},
                          {7, 7, 4},     {1, 1, 5},     {1, 6, 5},     {1, 2, 6},
                          {1, 7, 6},     {1, 3, 7},     {1, 8, 7},     {1, 4, 8},
                          {1, 9, 8},     {1, 5, 9},     {1, 10, 9},    {8, 1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(explanationPicture(c.mission, c.level, never), c.picture)
            << c.mission << "-" << c.level;
    // The tutorial, a practice game, has a picture of its own; the flag changes no other mode's.
    EXPECT_EQ(explanationPicture(Selection{100, 100, 1, false, true}, never), 17);
    EXPECT_EQ(explanationPicture(Selection{100, 100, 1, false, false}, never), 0);
    EXPECT_EQ(explanationPicture(Selection{200, 200, 1, false, true}, never), 1);
    for (int mission = 2; mission <= 6; ++mission) {
        int from = 0, to = 0;
        const int picture = explanationPicture(mission, 4, [&](int a, int b) {
            from = a;
            to = b;
            return b - 1;
        });
        EXPECT_EQ(from, 10);
        EXPECT_EQ(to, 17);  // the draw excludes it: tips 10 to 16
        EXPECT_EQ(picture, 16);
    }
}

// The first argument of afterBanner decides first: at 0 the explanation comes whatever the second
// says. Otherwise 0 as the second argument leads to the tip and 1 to the start panel.
// afterFirstGame makes that same second choice, so a new player rejoins the common path after the
// explanation.
TEST(MissionBanner, TheStartControlLeadsOnByPracticeScoreAndTips) {
    EXPECT_EQ(afterBanner(0, 0), StartStep::FirstGameExplanation);
    EXPECT_EQ(afterBanner(0, 1), StartStep::FirstGameExplanation);
    EXPECT_EQ(afterBanner(3000, 0), StartStep::Tip);
    EXPECT_EQ(afterBanner(3000, 1), StartStep::StartPanel);
    EXPECT_EQ(afterFirstGame(0), StartStep::Tip);
    EXPECT_EQ(afterFirstGame(1), StartStep::StartPanel);
}

}  // namespace
}  // namespace vantor::banner
