/*
 * Checks the achievement rules as plain functions, with no scene, backend or save involved. Saved
 * records enter as a Sources value, progressOf turns them into one number per goal, and that
 * number together with its goal index decides reached, the progress text and the bar value.
 * rowState then joins progress with the stored claim flag to choose what a row shows. Goal indices
 * tie the parts together: the same constant selects a row of goals() and an entry of the progress
 * array, so reordering the table or the constants alone breaks both. The cases sit on either side
 * of each threshold.
 */
#include "progression/AchievementRules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vantor::achievements {
namespace {

// Gives the first `levels` levels of one mission the same score and leaves the other campaign
// entries at their defaults. Missions and levels count from 1 but the array from 0: mission 2 with
// 9 levels fills indices 10 to 18. A mission above the campaign's last, or more levels than a
// mission has, would write into another mission's entries or past the array.
Sources withCampaign(int mission, int levels, int score) {
    Sources s;
    for (int level = 1; level <= levels; ++level)
        s.campaign[static_cast<size_t>(kLevelsPerMission * (mission - 1) + level - 1)] = score;
    return s;
}

TEST(AchievementRules, TheTableNamesTwelveGoalsOnceEach) {
    // Sets drop duplicates, so two rows sharing an object, key or handler would bring a count
    // below the number of rows. A shared key would make two goals read and write the same claim
    // flag.
    std::set<std::string> names, keys, handlers;
    for (const Goal& g : goals()) {
        names.insert(g.object);
        keys.insert(g.key);
        handlers.insert(g.claimHandler);
    }
    EXPECT_EQ(names.size(), 12u);
    EXPECT_EQ(keys.size(), 12u);
    EXPECT_EQ(handlers.size(), 12u);
    EXPECT_STREQ(goals()[kVantorStar].key, "starchk");
    EXPECT_STREQ(goals()[kAdView].claimHandler, "FindRubyOK");
    EXPECT_EQ(goalNamed("ChoboGamerOK"), kChoboGamer);
    // Mission goals are consecutive from kMission1, so mission n is kMission1 + n - 1 and mission
    // 4 is at offset 3.
    EXPECT_EQ(goalNamed("SetMission4"), kMission1 + 3);
    EXPECT_EQ(goalNamed("Nothing"), std::nullopt);
}

TEST(AchievementRules, RewardsAndPlatformAchievementsFollowTheGoal) {
    struct Case {
        int goal;
        Reward reward;
        int picture;
        int platform;
    };
    // The picture depends on the kind of reward alone and does not rise with the order of the
    // goals: 20 rubies show 1, the magic set 2 and 100 rubies 3.
    const Case cases[] = {
        {kMission1, Reward::Ruby20, 1, 1},     {kMission1 + 5, Reward::Ruby20, 1, 6},
        {kBestCombo, Reward::Ruby20, 1, 0},    {kVantorStar, Reward::Ruby100, 3, 0},
        {kMasterClear, Reward::Ruby20, 1, 7},  {kTimeAttack, Reward::Ruby20, 1, 0},
        {kChoboGamer, Reward::MagicSet, 2, 0}, {kAdView, Reward::Ruby20, 1, 0},
    };
    for (const Case& c : cases) {
        const Goal& g = goals()[static_cast<size_t>(c.goal)];
        EXPECT_EQ(g.reward, c.reward) << g.object;
        EXPECT_EQ(rewardPicture(g.reward), c.picture) << g.object;
        EXPECT_EQ(g.platformAchievement, c.platform) << g.object;
    }
}

TEST(AchievementRules, ALevelCountsForItsMissionFromTheOneStarBoundOfItsBandSet) {
    struct Case {
        int mission, level, bound;
    };
    // The bound rises inside a mission as well as between missions: 4-5 still needs 3000 while 4-6
    // needs 6000, and 6-8 needs 6000 while 6-9 needs 12000. The neighbouring pairs pin down where
    // each band ends.
    const Case cases[] = {{1, 1, 3000},  {1, 10, 3000}, {3, 9, 3000},  {4, 5, 3000},  {4, 6, 6000},
                          {5, 10, 6000}, {6, 8, 6000},  {6, 9, 12000}, {6, 10, 12000}};
    for (const Case& c : cases) {
        EXPECT_EQ(clearScoreOf(c.mission, c.level), c.bound) << c.mission << "-" << c.level;
        Sources s;
        // One point below the bound must not count and the bound itself must. For 6-9 the entry is
        // 10 * 5 + 9 - 1 = 58, tried with 11999 and then 12000. Reading the result at mission - 1
        // relies on the mission goals coming first in the goal order.
        s.campaign[static_cast<size_t>(10 * (c.mission - 1) + c.level - 1)] = c.bound - 1;
        EXPECT_EQ(progressOf(s)[static_cast<size_t>(c.mission - 1)], 0);
        s.campaign[static_cast<size_t>(10 * (c.mission - 1) + c.level - 1)] = c.bound;
        EXPECT_EQ(progressOf(s)[static_cast<size_t>(c.mission - 1)], 1);
    }
}

TEST(AchievementRules, MissionGoalsCountClearedLevelsAndAreReachedAtTen) {
    // 12000 meets even the highest band, so only the number of levels matters here. Mission 1
    // staying at 0 shows that a mission does not count its neighbour's levels.
    const auto nine = progressOf(withCampaign(2, 9, 12000));
    EXPECT_EQ(nine[kMission1 + 1], 9);
    EXPECT_EQ(nine[kMission1], 0);
    EXPECT_FALSE(reached(kMission1 + 1, nine[kMission1 + 1]));
    const auto ten = progressOf(withCampaign(2, 10, 12000));
    EXPECT_TRUE(reached(kMission1 + 1, ten[kMission1 + 1]));
    EXPECT_EQ(progressText(kMission1 + 1, ten[kMission1 + 1]), "10/10");
}

TEST(AchievementRules, ProgressOfTheOtherGoals) {
    struct Case {
        const char* what;
        Sources sources;
        int goal, progress;
        bool reached;
        const char* text;
        int bar;
    };
    // Builds a Sources with just the fields a row cares about, so a goal that read an unrelated
    // record would show up as wrong progress.
    auto make = [](auto set) {
        Sources s;
        set(s);
        return s;
    };
    // Each goal caps at a different stage. Combo is cut in progressOf, so 250 is already 100
    // there; stars keep 183 in progress and text and cap only the bar; videos keep 150 as progress
    // but cap both text and bar at 100.
    const Case cases[] = {
        {"combo 250 counts 100", make([](Sources& s) { s.bestcombo = 250; }), kBestCombo, 100, true,
         "100/100", 100},
        {"combo 99", make([](Sources& s) { s.bestcombo = 99; }), kBestCombo, 99, false, "99/100",
         99},
        {"stars 179", make([](Sources& s) { s.starcount = 179; }), kVantorStar, 179, false,
         "179/180", 179},
        {"stars 180", make([](Sources& s) { s.starcount = 180; }), kVantorStar, 180, true,
         "180/180", 180},
        // The Vantor-mode stars take the total past 180: still the goal, the bar full.
        {"stars 183", make([](Sources& s) { s.starcount = 183; }), kVantorStar, 183, true,
         "183/180", 180},
        {"no Vantor score", Sources{}, kMasterClear, 0, false, "0/1", 0},
        {"a Vantor score", make([](Sources& s) { s.score70 = 5; }), kMasterClear, 1, true, "1/1",
         1},
        {"a time attack", make([](Sources& s) { s.rankscore = 535; }), kTimeAttack, 1, true, "1/1",
         1},
        {"two basic modes", make([](Sources& s) { s.practicescore = s.timescore = 3000; }),
         kChoboGamer, 2, false, "2/3", 2},
        {"three basic modes",
         make([](Sources& s) { s.practicescore = s.movescore = s.timescore = 3000; }), kChoboGamer,
         3, true, "3/3", 3},
        {"one short", make([](Sources& s) {
             s.practicescore = s.movescore = 3000;
             s.timescore = 2999;
         }),
         kChoboGamer, 2, false, "2/3", 2},
        // The capped bar and its text; the bare count is the raw number.
        {"150 videos", make([](Sources& s) { s.adview = 150; }), kAdView, 150, true, "100/100",
         100},
        {"99 videos", make([](Sources& s) { s.adview = 99; }), kAdView, 99, false, "99/100", 99},
    };
    for (const Case& c : cases) {
        const int progress = progressOf(c.sources)[static_cast<size_t>(c.goal)];
        EXPECT_EQ(progress, c.progress) << c.what;
        EXPECT_EQ(reached(c.goal, progress), c.reached) << c.what;
        EXPECT_EQ(progressText(c.goal, progress), c.text) << c.what;
        EXPECT_EQ(barValue(c.goal, progress), c.bar) << c.what;
    }
}

TEST(AchievementRules, FlagsAreZeroOrOneAndAnythingElseIsNeither) {
    struct Case {
        std::optional<std::string> text;
        int value;
        Flag flag;
    };
    // A missing flag counts as unclaimed, since a new account has stored none, but text that is
    // not wholly a number gives -1 and is Unknown. Numbers other than 0 and 1 keep their value and
    // are Unknown too, so "2" gives 2.
    const Case cases[] = {
        {"0", 0, Flag::Unclaimed}, {"1", 1, Flag::Claimed},
        {"2", 2, Flag::Unknown},   {"-1", -1, Flag::Unknown},
        {"x", -1, Flag::Unknown},  {"1x", -1, Flag::Unknown},
        {"", -1, Flag::Unknown},   {std::nullopt, 0, Flag::Unclaimed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(flagValue(c.text), c.value) << c.text.value_or("(missing)");
        EXPECT_EQ(flagFrom(c.text), c.flag) << c.text.value_or("(missing)");
    }
}

TEST(AchievementRules, ARowShowsItsButtonOnlyWhenReachedAndUnclaimed) {
    struct Case {
        int progress;
        Flag flag;
        RowState state;
    };
    // Progress is tested again even for a claimed goal, and an Unknown flag hides the row's button
    // at full progress, so a damaged flag cannot be claimed on.
    const Case cases[] = {
        {10, Flag::Unclaimed, RowState::Claimable},
        {10, Flag::Claimed, RowState::Claimed},
        {10, Flag::Unknown, RowState::Hidden},
        // Claimed once, but the records have since dropped: neither button nor mark.
        {7, Flag::Claimed, RowState::Hidden},
        {7, Flag::Unclaimed, RowState::Hidden},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowState(kMission1, c.progress, c.flag), c.state) << c.progress;
}

}  // namespace
}  // namespace vantor::achievements
