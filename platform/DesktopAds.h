#pragma once
// The desktop's advertising service, which a desktop does not have from anyone else: house ads
// for the game's own modes, clearly labelled as advertisements. A rewarded video is a
// full-screen panel that counts down a few seconds and cannot be skipped (the game's clock
// stands still and keys go nowhere meanwhile), then reports "rewarded" with an amount of 1 and
// "closed". An interstitial is the same kind of panel with a close button; the banner a strip
// at the top. A unit id must be set for an ad to load.
//
// The panels are scene objects (the scene part Economy/ads.json): AdVideoUI with its house ads
// AdVideoHouse0 … and the countdown AdVideoCountdown; AdInterstitialUI with AdInterstitialHouse0
// … and the button bound to DesktopAdPanels.CloseInterstitial; AdBannerUI with AdBannerHouse0 ….
// A scene without them loads no ad.

#include <memory>

#include "engine/Ads.h"
#include "engine/Component.h"

namespace vantor {

class Engine;

class DesktopAds final : public AdsPlatform {
public:
    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kVideoSeconds = 5.0;
    static constexpr double kRewardAmount = 1.0;
    static constexpr int kHouseAds = 3;  // house ads per panel, shown in turn

    explicit DesktopAds(Engine& engine);
    ~DesktopAds() override;
    void initialize(const std::string& appId) override;
    RewardedVideoAd& rewardedVideo() override;
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    std::unique_ptr<BannerAd> createBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;

    // The close button of the interstitial panel.
    static void closeInterstitial();

    struct State;

private:
    std::shared_ptr<State> state_;
};

// The handlers of the house-ad panels' buttons.
class DesktopAdPanels : public Component {
public:
    const char* className() const override { return "DesktopAdPanels"; }
    bool isManager() const override { return true; }
    void describe(Binder& binder) override;
};

void registerDesktopAdPanels(Engine& engine);

}  // namespace vantor
