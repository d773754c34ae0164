#pragma once
// What the game asks of an advertising service: initialise with the app id; the one shared
// rewarded video with its "rewarded" (an amount) and "closed" events, loaded for a unit id,
// asked whether it has loaded, shown; interstitials created per unit id with a "loaded"
// event, loaded, asked, shown and destroyed; a banner of a size at a position, loaded.
// The platform installs its service once (the desktop's house ads, a scripted one in tests);
// until then every ad fails to load and nothing is shown.

#include <functional>
#include <memory>
#include <string>

namespace vantor {

// An ad request. The game asks for no keywords and no targeting, so it carries nothing.
struct AdRequest {};

enum class AdSize { Banner };  // the standard banner (320 x 50)
enum class AdPosition { Top, Bottom };

// The rewarded video the whole app shares. Its events run on the main thread. One listener at
// a time: the scene that attaches last hears the events; a reward with no listener is lost.
class RewardedVideoAd {
public:
    using Rewarded = std::function<void(double amount)>;
    using Closed = std::function<void()>;
    virtual ~RewardedVideoAd() = default;

    virtual void load(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    // `owner` names the listener, so that a scene that ends detaches only its own handlers.
    void listen(const void* owner, Rewarded rewarded, Closed closed);
    void stopListening(const void* owner);

protected:
    void reportRewarded(double amount) const;
    void reportClosed() const;

private:
    const void* owner_ = nullptr;
    Rewarded rewarded_;
    Closed closed_;
};

class InterstitialAd {
public:
    using Loaded = std::function<void()>;
    virtual ~InterstitialAd() = default;

    void onLoaded(Loaded loaded) { loaded_ = std::move(loaded); }
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    // Takes it off the screen and releases it; it reports nothing afterwards.
    virtual void destroy() = 0;

protected:
    void reportLoaded() const {
        if (loaded_) loaded_();
    }

private:
    Loaded loaded_;
};

class BannerAd {
public:
    virtual ~BannerAd() = default;
    virtual void load(const AdRequest& request) = 0;
    // Off the screen (the owner ends it with its scene).
    virtual void destroy() = 0;
};

class AdsPlatform {
public:
    virtual ~AdsPlatform() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual RewardedVideoAd& rewardedVideo() = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    virtual std::unique_ptr<BannerAd> createBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
};

// Where the game finds the service.
class Ads {
public:
    static AdsPlatform& platform();
    // Null: back to the service that loads nothing.
    static void install(std::unique_ptr<AdsPlatform> platform);
    static void reset() { install(nullptr); }
};

}  // namespace vantor
