#include "ads/Admob.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ads/AdRewardRules.h"
#include "app/Settings.h"
#include "board/GameManager.h"
#include "economy/RewardPanel.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneHelpers.h"
#include "progression/AchieveManager.h"
#include "rules/SkillTable.h"

namespace vantor {

Admob* Admob::instance = nullptr;

void Admob::start() {
    instance = this;
    AdsPlatform& ads = Ads::platform();
    ads.initialize(Settings::current().AdMobAppId);
    ads.rewardedVideo().listen(
        this, [this](double amount) { HandleRewardBasedVideoRewarded(amount); },
        [this] { HandleRewardBasedVideoClosed(); });
    RequestRewardVideo();
    engine().startRoutine(*this, reloadWhileMissing());
}

Routine Admob::reloadWhileMissing() {
    for (;;) {
        co_await WaitSeconds{1.0};
        RewardedVideoAd& video = Ads::platform().rewardedVideo();
        // A video on screen is not loaded any more either; its closing asks for the next.
        if (video.isLoaded() || videoShowing) {
            reloads = 0;
            continue;
        }
        // A video that failed to load (the service says nothing of it) is asked for again,
        // less and less often.
        reloads = std::max(reloads, 1);
        co_await WaitSeconds{ads::reloadDelay(reloads) - 1.0};
        if (Ads::platform().rewardedVideo().isLoaded() || videoShowing) continue;
        ++reloads;
        RequestRewardVideo();
    }
}

void Admob::onDestroy() {
    // The callbacks capture this object, so they have to be removed before it is gone.
    Ads::platform().rewardedVideo().stopListening(this);
    // The ads' panels go with the scene; only the service's handles are let go here.
    interstitial.reset();
    bannerView.reset();
    // Another Admob may have claimed the pointer since; clearing it without the test would drop
    // that claim.
    if (instance == this) instance = nullptr;
}

void Admob::update() {
    handOut();
}

void Admob::RequestRewardVideo() {
    Ads::platform().rewardedVideo().load(CreateNewRequest(), Settings::current().RewardedUnitId);
}

void Admob::ShowRewardVideo() {
    showVideo(ads::VideoFor::SceneReward);
}

void Admob::ShowEnergyVideo() {
    showVideo(ads::VideoFor::Energy);
}

void Admob::showVideo(ads::VideoFor purpose) {
    RewardedVideoAd& video = Ads::platform().rewardedVideo();
    if (!video.isLoaded()) {
        // Not silently dead: the player hears there is no video now; one is asked for again.
        showObject(engine(), "NoVideoUI", true);
        animateObject(engine(), "NoVideoUI", "maxmagic");
        return;
    }
    videoReward = {};
    videoFor = purpose;
    videoShowing = true;
    video.show();
}

// The ad appears only when its load is reported: the request creates it, and HandleOnAdLoaded
// shows it.
void Admob::ShowInterstitial() {
    RequestInterstitial();
}

void Admob::RequestInterstitial() {
    if (interstitial) interstitial->destroy();
    interstitial = Ads::platform().createInterstitial(Settings::current().InterstitialUnitId);
    ++interstitialsCreated;
    // Set before load, so that a load answered at once still finds its callback.
    interstitial->onLoaded([this] { HandleOnAdLoaded(); });
    interstitial->load(CreateNewRequest());
}

void Admob::HandleOnAdLoaded() {
    // The handler is also bound by name in describe, so it can run when there is no interstitial
    // or it is not loaded yet.
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

void Admob::RequestBanner() {
    if (bannerView) bannerView->destroy();
    bannerView = Ads::platform().createBanner(Settings::current().BannerUnitId, AdSize::Banner,
                                              AdPosition::Top);
    bannerView->load(CreateNewRequest());
}

void Admob::HandleRewardBasedVideoRewarded(double amount) {
    // Only stored: the frame step hands it out on the main loop's terms.
    if (const auto accepted = ads::acceptReport(videoReward, amount)) rewardAmount = *accepted;
}

void Admob::HandleRewardBasedVideoClosed() {
    videoShowing = false;
    RequestRewardVideo();
}

void Admob::handOut() {
    const ads::Reward reward = ads::takeReward(rewardAmount, scene().name(), videoFor);
    if (reward != ads::Reward::None) videoReward.handedOut = true;
    if (ads::countsAsWatched(reward)) {
        ++videosWatched;
        AchieveManager::countAdView();  // on the board too: kept until the next menu
    }
    switch (reward) {
        case ads::Reward::RewardPanel:
            openRewardPanel();
            break;
        case ads::Reward::FreeDelete:
            castFreeDelete();
            break;
        case ads::Reward::Discarded:
            Log::info("광고 보상 버림: " + scene().name());
            break;
        case ads::Reward::None:
            break;
    }
}

void Admob::openRewardPanel() {
    // The panel the achievements share, with none of their pictures: the video's own.
    showRewardPanel(engine(), 0);
    showObject(engine(), rewardShown, true);
}

void Admob::castFreeDelete() {
    GameManager* game = GameManager::instance;
    // Once a game, and only while it goes on.
    if (!game || !game->takeHelpVideo()) return;
    // The video stood in for play: the deletion's picker holds the clocks from here and lets
    // them run again when it closes, as after any cast in play.
    game->startTimer();
    showObject(engine(), pausedPanel, false);
    // The deletion skill with adv at 1 costs neither an item nor mana.
    game->castMagic(static_cast<int>(rules::Skill::Delete));
}

void Admob::describe(Binder& b) {
    b.handler("RequestRewardVideo", [this] { RequestRewardVideo(); });
    b.handler("ShowRewardVideo", [this] { ShowRewardVideo(); });
    b.handler("ShowEnergyVideo", [this] { ShowEnergyVideo(); });
    b.handler("ShowInterstitial", [this] { ShowInterstitial(); });
    b.handler("RequestInterstitial", [this] { RequestInterstitial(); });
    b.handler("RequestBanner", [this] { RequestBanner(); });
    b.handler("HandleOnAdLoaded", [this] { HandleOnAdLoaded(); });
    b.field("rewardAmount", rewardAmount);
    b.field("interstitialsCreated", interstitialsCreated);
    b.field("videosWatched", videosWatched);
    b.field("reloads", reloads);
    b.fields().addReadOnly("videoLoaded", [] {
        return std::string(Ads::platform().rewardedVideo().isLoaded() ? "true" : "false");
    });
}

void registerAdmob(Engine& engine) {
    engine.registerComponent("Admob", [](const nlohmann::json& p) {
        auto admob = std::make_unique<Admob>();
        // Each value() call passes the member's default as its fallback, so an absent property
        // keeps it; one of the wrong type throws.
        admob->rewardShown = p.value("rewardShown", admob->rewardShown);
        admob->pausedPanel = p.value("pausedPanel", admob->pausedPanel);
        return admob;
    });
}

}  // namespace vantor
