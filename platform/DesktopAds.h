#pragma once
// The desktop's advertising service, which a desktop does not have from anyone else: house ads
// for the game's own modes and its shop, clearly labelled as advertisements. A rewarded video is
// a full-screen panel that counts down a few seconds and cannot be skipped (the game's clock
// stands still and keys go nowhere meanwhile), then reports "rewarded" with an amount of 1 and
// "closed". An interstitial is the same kind of panel with a close button; the banner a strip
// at the top, whose house ad opens what it advertises when pressed. A unit id must be set for an
// ad to load.
//
// The panels are scene objects (the scene part Economy/ads.json): AdVideoUI with its house ads
// AdVideoHouse0 … and the countdown AdVideoCountdown; AdInterstitialUI with AdInterstitialHouse0
// … and the button bound to DesktopAdPanels.CloseInterstitial; AdBannerUI with AdBannerHouse0 ….
// A scene without them loads no ad. A house ad never advertises what the player cannot open
// (a mode still locked): of a panel's house ads, only the open ones (HouseAd) are shown, in turn,
// and a banner whose house ad closes (its mode's screen left) shows the next open one.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ads.h"
#include "engine/Component.h"

namespace vantor {

class Engine;

class DesktopAds final : public AdsPlatform {
public:
    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kVideoSeconds = 5.0;
    static constexpr double kRewardAmount = 1.0;
    static constexpr int kHouseAds = 4;  // house ads per panel, the open ones shown in turn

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

// What a house ad stands for, as scene properties of its object: `opens`, the control it opens
// (the press of a banner's house ad clicks it, so it does what that control does), and
// `lockedBy`, the cover that is switched on while that is locked. It is open while its control
// is shown and its cover, when it names one, is there and switched off; one that names neither
// (the shop, never locked) is always open, and so is an object without a HouseAd.
class HouseAd : public Component {
public:
    const char* className() const override { return "HouseAd"; }
    void describe(Binder& binder) override;
    bool open() const;
    void press();

    std::string opens;
    std::string lockedBy;
};

// Which house ad a panel shows at its turn: the first open one from `turn` on, round the list;
// nothing when none is open.
std::optional<int> openHouseAdFrom(int turn, const std::vector<bool>& open);

void registerDesktopAdPanels(Engine& engine);

// The house ads as the game's ad service, for as long as this object lives (main and the player
// run hold one beside the engine).
class DesktopAdService {
public:
    explicit DesktopAdService(Engine& engine);
    ~DesktopAdService();
    DesktopAdService(const DesktopAdService&) = delete;
    DesktopAdService& operator=(const DesktopAdService&) = delete;
};

}  // namespace vantor
