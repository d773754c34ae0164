#pragma once
// Advertising in a scene that offers it (the menu and the board): the rewarded video that a
// button starts, an interstitial, and a banner at the top. Only the video carries a reward:
// its handler stores the amount, and the frame step hands it out — in the menu the reward
// panel opens, on the board the help offer's free deletion is cast (or, for the energy offer's
// video, the reward panel's energy), once per video however often the service reports it.
// Each closing asks for the next video; a video that has not loaded is asked for again after a
// while (5 s, doubling up to a minute), and a press while there is none says so ("NoVideoUI").
// The ads come from the installed service (engine/Ads.h); the unit ids from the settings.

#include <memory>
#include <string>

#include "ads/AdRewardRules.h"
#include "engine/Ads.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace vantor {

class Admob : public Component {
public:
    static Admob* instance;

    const char* className() const override { return "Admob"; }
    bool isManager() const override { return true; }
    void start() override;
    void update() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    void RequestRewardVideo();
    void ShowRewardVideo();
    // The energy offer's video: its reward is energy in any scene with the reward panel.
    void ShowEnergyVideo();
    void ShowInterstitial();
    void RequestInterstitial();
    void RequestBanner();
    static AdRequest CreateNewRequest() { return AdRequest{}; }
    void HandleRewardBasedVideoRewarded(double amount);
    void HandleRewardBasedVideoClosed();
    void HandleOnAdLoaded();

    int rewardAmount = 0;
    // The scene's panels (scene properties).
    std::string rewardShown = "RewardAd";     // what the video earned, inside the reward panel
    std::string pausedPanel = "pauseMenuUI";  // the board's pause panel

private:
    void showVideo(ads::VideoFor purpose);
    void handOut();
    void openRewardPanel();
    void castFreeDelete();
    Routine reloadWhileMissing();

    std::unique_ptr<BannerAd> bannerView;
    std::unique_ptr<InterstitialAd> interstitial;
    int interstitialsCreated = 0;
    int videosWatched = 0;  // watched to the end in this scene
    ads::VideoRewardState videoReward;
    // What the video on screen was shown for.
    ads::VideoFor videoFor = ads::VideoFor::SceneReward;
    int reloads = 0;            // asks for a video since one last loaded
    bool videoShowing = false;  // shown and not closed yet
};

void registerAdmob(Engine& engine);

}  // namespace vantor
