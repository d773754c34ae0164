#pragma once
// An advertising service that does what a test tells it: loads succeed or fail as set (at once,
// or when the test finishes them), shown ads stay up until the test reports a reward or the
// closing, and every call is recorded as one word ("initialize:APPID", "load:UNIT", "show",
// "interstitial-create:UNIT", "interstitial-destroy:UNIT", "banner-create:UNIT:top", …).
// The ads it hands out record only explicit calls: one that is let go without destroy() says
// nothing (and may outlive the service).

#include <memory>
#include <string>
#include <vector>

#include "engine/Ads.h"

namespace vantor {

class ScriptedAds;

class ScriptedRewardedVideo final : public RewardedVideoAd {
public:
    explicit ScriptedRewardedVideo(ScriptedAds& ads) : ads_(ads) {}
    void load(const AdRequest& request, const std::string& unitId) override;
    bool isLoaded() const override { return loaded_; }
    void show() override;

    // The platform's events, as a test makes them happen.
    void reward(double amount) const { reportRewarded(amount); }
    void close();
    // Answers a load that waits (ScriptedAds::answerLoads off); false when none waits.
    bool finishLoad(bool success);

    bool showing() const { return showing_; }
    bool loading() const { return loading_; }

private:
    ScriptedAds& ads_;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
};

class ScriptedAds final : public AdsPlatform {
public:
    ScriptedAds();
    void initialize(const std::string& appId) override;
    RewardedVideoAd& rewardedVideo() override { return *video_; }
    ScriptedRewardedVideo& scriptedVideo() { return *video_; }
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    std::unique_ptr<BannerAd> createBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;

    // Loads answer at once (true, as set by loadsSucceed) or wait for finishLoad (false).
    bool answerLoads = true;
    bool loadsSucceed = true;
    std::vector<std::string> calls;

private:
    std::unique_ptr<ScriptedRewardedVideo> video_;
};

}  // namespace vantor
