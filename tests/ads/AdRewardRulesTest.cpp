// The rewarded video's rules without a scene, and the scripted ad service the scenarios use.

#include "ads/AdRewardRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Ads.h"
#include "engine/ScriptedAds.h"

namespace vantor::ads {
namespace {

TEST(AdRewardRules, StoredAmountIsTheReportTruncated) {
    struct Case {
        double reported;
        int stored;
    };
    // The fraction is cut toward zero, so 2.9 stores 2 and 0.99 stores 0. Negative reports and NaN
    // store 0, and 1e12, which does not fit an int, stores the largest int.
    const Case cases[] = {
        {1, 1},    {2.9, 2}, {0.99, 0},         {0, 0},
        {-0.5, 0}, {-3, 0},  {std::nan(""), 0}, {1e12, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storedAmount(c.reported), c.stored) << c.reported;
}

TEST(AdRewardRules, TheFrameStepHandsOutBySceneAndPurpose) {
    constexpr VideoFor kScene = VideoFor::SceneReward;
    constexpr VideoFor kEnergy = VideoFor::Energy;
    struct Case {
        int stored;
        const char* scene;
        VideoFor purpose;
        Reward reward;
        int left;
    };
    // A positive amount is used up whole, whatever its size and even where the reward is
    // discarded: 5 in "Game" gives one FreeDelete and leaves 0. Zero and negative amounts give
    // None and stay as they were, so -2 is still -2.
    const Case cases[] = {
        {1, "menu", kScene, Reward::RewardPanel, 0},
        {5, "Game", kScene, Reward::FreeDelete, 0},
        {1, "title", kScene, Reward::Discarded, 0},
        {0, "menu", kScene, Reward::None, 0},
        {-2, "Game", kScene, Reward::None, -2},
        {3, "LoadingScene", kScene, Reward::Discarded, 0},
        // The energy offer's video gives energy over the board, not the board's help.
        {1, "Game", kEnergy, Reward::RewardPanel, 0},
        {1, "menu", kEnergy, Reward::RewardPanel, 0},
        {1, "title", kEnergy, Reward::Discarded, 0},
        {0, "Game", kEnergy, Reward::None, 0},
    };
    for (const Case& c : cases) {
        // takeReward changes the amount through its argument, so each case passes a copy and
        // compares what is left in it.
        int amount = c.stored;
        const bool energy = c.purpose == kEnergy;
        EXPECT_EQ(takeReward(amount, c.scene, c.purpose), c.reward)
            << c.stored << " in " << c.scene << (energy ? " for energy" : "");
        EXPECT_EQ(amount, c.left) << c.stored << " in " << c.scene;
    }
}

// One reward per video: reports after the video's reward went out are dropped until the next
// video is shown; before, the later amount replaces the earlier.
TEST(AdRewardRules, AVideoReportedTwicePaysOnce) {
    VideoRewardState state;
    EXPECT_EQ(acceptReport(state, 3), 3);
    EXPECT_EQ(acceptReport(state, 2.9), 2);
    int stored = 2;
    EXPECT_EQ(takeReward(stored, "menu"), Reward::RewardPanel);
    // takeReward is not given the video's state, so whoever hands the reward out has to set this
    // flag; from then on acceptReport answers nullopt.
    state.handedOut = true;
    EXPECT_EQ(acceptReport(state, 3), std::nullopt);
    state = {};  // the next video is shown
    EXPECT_EQ(acceptReport(state, 1), 1);
}

TEST(AdRewardRules, AMissingVideoIsAskedForLessAndLessOften) {
    // The wait doubles from 5 to 40, and the next doubling, 80, is held at 60. Attempts count from
    // 1, hence the index attempts - 1.
    const double expected[] = {5, 10, 20, 40, 60, 60, 60};
    for (int attempts = 1; attempts <= 7; ++attempts)
        EXPECT_EQ(reloadDelay(attempts), expected[attempts - 1]) << attempts;
}

TEST(AdRewardRules, OnlyAHandedOutOrDiscardedRewardCountsAsWatched) {
    EXPECT_FALSE(countsAsWatched(Reward::None));
    EXPECT_TRUE(countsAsWatched(Reward::RewardPanel));
    EXPECT_TRUE(countsAsWatched(Reward::FreeDelete));
    EXPECT_TRUE(countsAsWatched(Reward::Discarded));
}

TEST(ScriptedAds, OneListenerHearsTheVideoAndAnEndedOneDetachesOnlyItself) {
    ScriptedAds ads;
    int first = 0, second = 0, closed = 0;
    // The owners serve as identities: their addresses are passed, their values are not used.
    int ownerA = 0, ownerB = 0;
    ads.rewardedVideo().listen(
        &ownerA, [&](double) { ++first; }, [&] { ++closed; });
    // A second listen takes the place of the first, so the reward below reaches this callback
    // alone.
    ads.rewardedVideo().listen(
        &ownerB, [&](double) { ++second; }, [&] { ++closed; });
    ads.rewardedVideo().stopListening(&ownerA);  // the older scene ends after the newer started
    ads.scriptedVideo().reward(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    ads.rewardedVideo().stopListening(&ownerB);
    ads.scriptedVideo().reward(1);
    ads.scriptedVideo().close();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(closed, 0);
}

TEST(ScriptedAds, AVideoIsShownOnlyOnceLoadedAndOneAtATime) {
    ScriptedAds ads;
    RewardedVideoAd& video = ads.rewardedVideo();
    // Loads now stay pending until finishLoad, which lets the test call show in between.
    ads.answerLoads = false;
    video.load(AdRequest{}, "unit");
    video.show();
    EXPECT_FALSE(ads.scriptedVideo().showing());
    EXPECT_TRUE(ads.scriptedVideo().finishLoad(true));
    // The first finishLoad used up the pending load, so there is nothing left to answer.
    EXPECT_FALSE(ads.scriptedVideo().finishLoad(true));
    video.load(AdRequest{}, "unit");  // already loaded: nothing new starts
    EXPECT_FALSE(ads.scriptedVideo().loading());
    video.show();
    EXPECT_TRUE(ads.scriptedVideo().showing());
    // Showing uses up the loaded video, so another one must be loaded before the next show.
    EXPECT_FALSE(video.isLoaded());
}

TEST(Ads, WithNothingInstalledNoAdLoads) {
    Ads::reset();
    RewardedVideoAd& video = Ads::platform().rewardedVideo();
    video.load(AdRequest{}, "unit");
    EXPECT_FALSE(video.isLoaded());
    auto interstitial = Ads::platform().createInterstitial("unit");
    bool loaded = false;
    // The callback is set before load, so that an answer given from inside load would be noticed
    // too.
    interstitial->onLoaded([&] { loaded = true; });
    interstitial->load(AdRequest{});
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(interstitial->isLoaded());
}

}  // namespace
}  // namespace vantor::ads
