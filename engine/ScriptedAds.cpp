/*
 * Plays an ad service for tests: calls on the service and on the ads it makes are written as words
 * into one shared list, and loads are answered from the answerLoads and loadsSucceed switches. The
 * rewarded video moves through loading, loaded and showing. Interstitials and banners belong to
 * whoever created them and reach the list through a reference, so their methods need the service
 * alive.
 */
#include "engine/ScriptedAds.h"

namespace vantor {
namespace {

class ScriptedInterstitial final : public InterstitialAd {
public:
    ScriptedInterstitial(ScriptedAds& ads, std::string unitId)
        : ads_(ads), unitId_(std::move(unitId)) {}
    void load(const AdRequest&) override {
        if (destroyed_) return;
        ads_.calls.push_back("interstitial-load:" + unitId_);
        // Recorded but unanswered: loaded_ stays as it was and the listener hears nothing.
        if (!ads_.answerLoads || !ads_.loadsSucceed) return;
        // Set before the report, so a listener that asks isLoaded() gets true.
        loaded_ = true;
        reportLoaded();
    }
    bool isLoaded() const override { return loaded_ && !destroyed_; }
    void show() override {
        if (isLoaded()) ads_.calls.push_back("interstitial-show:" + unitId_);
    }
    void destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        ads_.calls.push_back("interstitial-destroy:" + unitId_);
    }

private:
    ScriptedAds& ads_;
    std::string unitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

class ScriptedBanner final : public BannerAd {
public:
    ScriptedBanner(ScriptedAds& ads, std::string unitId) : ads_(ads), unitId_(std::move(unitId)) {}
    void load(const AdRequest&) override { ads_.calls.push_back("banner-load:" + unitId_); }
    void destroy() override { ads_.calls.push_back("banner-destroy:" + unitId_); }

private:
    ScriptedAds& ads_;
    std::string unitId_;
};

}  // namespace

void ScriptedRewardedVideo::load(const AdRequest&, const std::string& unitId) {
    ads_.calls.push_back("load:" + unitId);
    if (loaded_ || showing_) return;  // one video at a time
    // Must come before finishLoad, which refuses when no load is waiting.
    loading_ = true;
    if (ads_.answerLoads) finishLoad(ads_.loadsSucceed);
}

// The result tells whether a load was waiting, not whether it succeeded: finishLoad(false) on a
// waiting load returns true.
bool ScriptedRewardedVideo::finishLoad(bool success) {
    if (!loading_) return false;
    loading_ = false;
    loaded_ = success;
    return true;
}

void ScriptedRewardedVideo::show() {
    if (!loaded_) return;
    ads_.calls.push_back("show");
    loaded_ = false;
    showing_ = true;
}

void ScriptedRewardedVideo::close() {
    // Cleared before the report, so a listener that loads the next video on closing is not turned
    // away by load().
    showing_ = false;
    reportClosed();
}

ScriptedAds::ScriptedAds() : video_(std::make_unique<ScriptedRewardedVideo>(*this)) {}

void ScriptedAds::initialize(const std::string& appId) {
    calls.push_back("initialize:" + appId);
}

std::unique_ptr<InterstitialAd> ScriptedAds::createInterstitial(const std::string& unitId) {
    calls.push_back("interstitial-create:" + unitId);
    return std::make_unique<ScriptedInterstitial>(*this, unitId);
}

std::unique_ptr<BannerAd> ScriptedAds::createBanner(const std::string& unitId, AdSize,
                                                    AdPosition position) {
    calls.push_back("banner-create:" + unitId + (position == AdPosition::Top ? ":top" : ":bottom"));
    return std::make_unique<ScriptedBanner>(*this, unitId);
}

}  // namespace vantor
