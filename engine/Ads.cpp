/*
 * Holds the one advertising service the program uses and passes rewarded-video events to the
 * current listener. Until a platform is installed, a service of empty objects answers instead, so
 * callers get real references and pointers and need no null checks.
 */
#include "engine/Ads.h"

namespace vantor {
namespace {

// Nothing installed: no ad ever loads, so nothing is ever shown or rewarded.
class NoRewardedVideo final : public RewardedVideoAd {
public:
    void load(const AdRequest&, const std::string&) override {}
    bool isLoaded() const override { return false; }
    void show() override {}
};

class NoInterstitial final : public InterstitialAd {
public:
    void load(const AdRequest&) override {}
    bool isLoaded() const override { return false; }
    void show() override {}
    void destroy() override {}
};

class NoBanner final : public BannerAd {
public:
    void load(const AdRequest&) override {}
    void destroy() override {}
};

class NoAds final : public AdsPlatform {
public:
    void initialize(const std::string&) override {}
    RewardedVideoAd& rewardedVideo() override { return video_; }
    std::unique_ptr<InterstitialAd> createInterstitial(const std::string&) override {
        return std::make_unique<NoInterstitial>();
    }
    std::unique_ptr<BannerAd> createBanner(const std::string&, AdSize, AdPosition) override {
        return std::make_unique<NoBanner>();
    }

private:
    NoRewardedVideo video_;
};

// Built on first use, so it exists whatever order the globals of other source files are set up in.
std::unique_ptr<AdsPlatform>& installed() {
    static std::unique_ptr<AdsPlatform> platform = std::make_unique<NoAds>();
    return platform;
}

}  // namespace

void RewardedVideoAd::listen(const void* owner, Rewarded rewarded, Closed closed) {
    owner_ = owner;
    rewarded_ = std::move(rewarded);
    closed_ = std::move(closed);
}

void RewardedVideoAd::stopListening(const void* owner) {
    // When a new scene attaches before the old one detaches, the old owner no longer matches and
    // the new handlers stay.
    if (owner != owner_) return;
    owner_ = nullptr;
    rewarded_ = {};
    closed_ = {};
}

void RewardedVideoAd::reportRewarded(double amount) const {
    // Copy: the handler may detach its own listener.
    if (Rewarded rewarded = rewarded_) rewarded(amount);
}

void RewardedVideoAd::reportClosed() const {
    // Copied for the same reason as in reportRewarded.
    if (Closed closed = closed_) closed();
}

AdsPlatform& Ads::platform() {
    return *installed();
}

void Ads::install(std::unique_ptr<AdsPlatform> platform) {
    // The previous service is destroyed here along with its rewarded video and listener, so
    // references taken from platform() earlier must not be used again.
    installed() = platform ? std::move(platform) : std::make_unique<NoAds>();
}

}  // namespace vantor
