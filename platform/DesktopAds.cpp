/*
 * Plays house ads on scene panels, with timers that one engine frame hook drives. A load that
 * passes its checks queues a callback with State::later; State::frame runs the callbacks that fall
 * due, then advances the playing video. The video, the interstitials and the banners share one
 * State: the queue, the house-ad turn and the interstitial on screen. Interstitials and banners
 * own it jointly with the service and may outlive it, while the hook and the close button hold it
 * weakly.
 */
#include "platform/DesktopAds.h"

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneHelpers.h"

namespace vantor {
namespace {

constexpr const char* kVideoPanel = "AdVideoUI";
constexpr const char* kInterstitialPanel = "AdInterstitialUI";
constexpr const char* kBannerPanel = "AdBannerUI";

// Shows house ad `index` of a panel's family ("AdVideoHouse0" …) and hides the others.
void showHouseAd(Engine& engine, const std::string& family, int index) {
    for (int i = 0; i < DesktopAds::kHouseAds; ++i)
        showObject(engine, family + std::to_string(i), i == index);
}

bool panelExists(Engine& engine, const char* panel) {
    return engine.findAny(panel) != nullptr;
}

// Something the service answers a little later, as an ad network does.
struct PendingLoad {
    double secondsLeft;
    std::function<void()> finish;
};

}  // namespace

struct DesktopAds::State {
    explicit State(Engine& e) : engine(e), video(*this) {}

    // Goes from idle to loading, loaded, showing and back to idle. As load() refuses in every
    // state but idle, show() cannot run during a video and save the stopped time scale as the one
    // to restore.
    class Video final : public RewardedVideoAd {
    public:
        explicit Video(State& state) : state_(state) {}
        void load(const AdRequest&, const std::string& unitId) override {
            if (loading_ || loaded_ || showing_) return;  // one video at a time
            if (unitId.empty() || !panelExists(state_.engine, kVideoPanel)) return;
            loading_ = true;
            // Capturing `this` works because the queue and the video are members of the same
            // State.
            state_.later([this] {
                loading_ = false;
                loaded_ = true;
            });
        }
        bool isLoaded() const override { return loaded_; }
        void show() override {
            Engine& engine = state_.engine;
            if (!loaded_ || !panelExists(engine, kVideoPanel)) return;
            loaded_ = false;
            showing_ = true;
            secondsLeft_ = kVideoSeconds;
            house_ = state_.nextHouseAd();
            // The video covers the game: its clocks stand still until it closes.
            savedTimeScale_ = engine.timeScale();
            engine.setTimeScale(0);
            present();
        }
        // One frame of a video that plays: the countdown, and at its end the events.
        void frame(double seconds) {
            if (!showing_) return;
            Engine& engine = state_.engine;
            engine.input().discardKeys();
            secondsLeft_ -= seconds;
            if (secondsLeft_ > 0) {
                present();
                return;
            }
            // State, panel and time scale are settled before the reports, so a handler may call
            // load() for the next video at once.
            showing_ = false;
            showObject(engine, kVideoPanel, false);
            engine.setTimeScale(savedTimeScale_);
            reportRewarded(kRewardAmount);
            reportClosed();
        }

    private:
        // A scene change while it plays finds the new scene's panel.
        void present() {
            Engine& engine = state_.engine;
            showObject(engine, kVideoPanel, true);
            showHouseAd(engine, "AdVideoHouse", house_);
            // Rounds up: 5.0 and 4.2 read "5", 0.3 reads "1". "0" never appears, since frame()
            // closes the panel first.
            setObjectText(engine, "AdVideoCountdown",
                          std::to_string(static_cast<int>(std::ceil(secondsLeft_))));
        }

        State& state_;
        bool loading_ = false;
        bool loaded_ = false;
        bool showing_ = false;
        double secondsLeft_ = 0;
        float savedTimeScale_ = 1;
        int house_ = 0;
    };

    void later(std::function<void()> finish) {
        pending.push_back({kLoadSeconds, std::move(finish)});
    }

    // One turn for all three kinds of ad: a video takes 0, a banner after it 1, an interstitial 2,
    // and the next ad 0 again.
    int nextHouseAd() {
        int house = houseTurn;
        houseTurn = (houseTurn + 1) % kHouseAds;
        return house;
    }

    void frame() {
        const double seconds = engine.unscaledDeltaTime();
        // Due callbacks are moved out before they run: a "loaded" handler may start another load,
        // and its push_back into `pending` would invalidate the loop's iterator.
        std::vector<std::function<void()>> due;
        for (auto it = pending.begin(); it != pending.end();) {
            it->secondsLeft -= seconds;
            if (it->secondsLeft <= 0) {
                due.push_back(std::move(it->finish));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& finish : due)
            finish();
        // Runs after the callbacks, so a video shown by one of them already loses this frame's
        // time. The seconds are unscaled, as the countdown must go on at time scale 0.
        video.frame(seconds);
    }

    Engine& engine;
    Video video;
    std::vector<PendingLoad> pending;
    int houseTurn = 0;
    // The AdCore address of the interstitial that has the panel, compared but never dereferenced.
    // An owner clears it only if it is its own, so dropping an older interstitial leaves a newer
    // one on screen.
    const void* shownInterstitial = nullptr;
};

namespace {

// What an interstitial or a banner shares with the service's frame: gone once its owner lets
// it go, so a load that finishes later finds nothing to report to.
struct AdCore {
    bool loaded = false;
    bool destroyed = false;
};

class DesktopInterstitial final : public InterstitialAd {
public:
    DesktopInterstitial(std::shared_ptr<DesktopAds::State> state, std::string unitId)
        : state_(std::move(state)), unitId_(std::move(unitId)), core_(std::make_shared<AdCore>()) {}
    ~DesktopInterstitial() override {
        core_->destroyed = true;
        if (state_->shownInterstitial == core_.get()) state_->shownInterstitial = nullptr;
    }

    void load(const AdRequest&) override {
        if (core_->destroyed || unitId_.empty()) return;
        if (!panelExists(state_->engine, kInterstitialPanel)) return;
        std::weak_ptr<AdCore> core = core_;
        // The ad is the lasting owner of its core, so a successful lock means `this` still exists;
        // the flag covers an ad that was destroyed but not yet deleted. `loaded` is set before the
        // report so that the handler can call show() straight away.
        state_->later([this, core] {
            auto alive = core.lock();
            if (!alive || alive->destroyed) return;
            alive->loaded = true;
            reportLoaded();
        });
    }
    bool isLoaded() const override { return core_->loaded && !core_->destroyed; }
    void show() override {
        if (!isLoaded()) return;
        Engine& engine = state_->engine;
        showObject(engine, kInterstitialPanel, true);
        showHouseAd(engine, "AdInterstitialHouse", state_->nextHouseAd());
        state_->shownInterstitial = core_.get();
    }
    void destroy() override {
        if (core_->destroyed) return;
        core_->destroyed = true;
        if (state_->shownInterstitial == core_.get()) {
            state_->shownInterstitial = nullptr;
            showObject(state_->engine, kInterstitialPanel, false);
        }
    }

private:
    std::shared_ptr<DesktopAds::State> state_;
    std::string unitId_;
    std::shared_ptr<AdCore> core_;
};

class DesktopBanner final : public BannerAd {
public:
    DesktopBanner(std::shared_ptr<DesktopAds::State> state, std::string unitId)
        : state_(std::move(state)), unitId_(std::move(unitId)), core_(std::make_shared<AdCore>()) {}
    ~DesktopBanner() override { core_->destroyed = true; }

    void load(const AdRequest&) override {
        if (core_->destroyed || unitId_.empty()) return;
        if (!panelExists(state_->engine, kBannerPanel)) return;
        std::weak_ptr<AdCore> core = core_;
        std::shared_ptr<DesktopAds::State> state = state_;
        // Captures the state instead of `this`, as nothing is reported to the banner. The state
        // then sits in its own queue until the load fires, which keeps it and the frame hook
        // working even if the service goes first.
        state_->later([state, core] {
            auto alive = core.lock();
            if (!alive || alive->destroyed) return;
            alive->loaded = true;
            showObject(state->engine, kBannerPanel, true);
            showHouseAd(state->engine, "AdBannerHouse", state->nextHouseAd());
        });
    }
    void destroy() override {
        if (core_->destroyed) return;
        core_->destroyed = true;
        // A banner whose load has not finished never showed the panel, so it leaves the panel
        // alone.
        if (core_->loaded) showObject(state_->engine, kBannerPanel, false);
    }

private:
    std::shared_ptr<DesktopAds::State> state_;
    std::string unitId_;
    std::shared_ptr<AdCore> core_;
};

// The newest service's state, for the close button, whose handler is static and has no service at
// hand.
std::weak_ptr<DesktopAds::State> current;

}  // namespace

DesktopAds::DesktopAds(Engine& engine) : state_(std::make_shared<State>(engine)) {
    current = state_;
    // The hook outlives the service when the service is replaced: it finds nothing then.
    std::weak_ptr<State> weak = state_;
    // The lock also keeps the state alive through the frame if a callback drops its last other
    // owner.
    engine.addFrameHook([weak] {
        if (auto state = weak.lock()) state->frame();
    });
}

DesktopAds::~DesktopAds() = default;

void DesktopAds::initialize(const std::string& appId) {
    (void)appId;  // the house ads need no account
}

RewardedVideoAd& DesktopAds::rewardedVideo() {
    return state_->video;
}

std::unique_ptr<InterstitialAd> DesktopAds::createInterstitial(const std::string& unitId) {
    return std::make_unique<DesktopInterstitial>(state_, unitId);
}

std::unique_ptr<BannerAd> DesktopAds::createBanner(const std::string& unitId, AdSize, AdPosition) {
    // The strip of the scene part stands at the top: the one position the game asks for.
    return std::make_unique<DesktopBanner>(state_, unitId);
}

void DesktopAds::closeInterstitial() {
    auto state = current.lock();
    if (!state || !state->shownInterstitial) return;
    state->shownInterstitial = nullptr;
    showObject(state->engine, kInterstitialPanel, false);
}

void DesktopAdPanels::describe(Binder& b) {
    b.handler("CloseInterstitial", [] { DesktopAds::closeInterstitial(); });
}

void registerDesktopAdPanels(Engine& engine) {
    engine.registerComponent("DesktopAdPanels", [](const nlohmann::json&) {
        return std::make_unique<DesktopAdPanels>();
    });
}

}  // namespace vantor
