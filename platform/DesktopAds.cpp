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
#include "engine/Widgets.h"

namespace vantor {
namespace {

constexpr const char* kVideoPanel = "AdVideoUI";
constexpr const char* kInterstitialPanel = "AdInterstitialUI";
constexpr const char* kBannerPanel = "AdBannerUI";
constexpr const char* kBannerFamily = "AdBannerHouse";

std::string houseAdName(const std::string& family, int index) {
    return family + std::to_string(index);
}

// Whether house ad `index` of a panel's family ("AdVideoHouse0" …) may be shown now.
bool houseAdOpen(Engine& engine, const std::string& family, int index) {
    GameObject* ad = engine.findAny(houseAdName(family, index));
    if (!ad) return false;
    const HouseAd* house = ad->getComponent<HouseAd>();
    return !house || house->open();
}

// Shows house ad `index` of a family and hides the others (all of them for nothing).
void showHouseAd(Engine& engine, const std::string& family, std::optional<int> index) {
    for (int i = 0; i < DesktopAds::kHouseAds; ++i)
        showObject(engine, houseAdName(family, i), index && i == *index);
}

bool panelExists(Engine& engine, const char* panel) {
    return engine.findAny(panel) != nullptr;
}

// What an interstitial or a banner shares with the service's frame: gone once its owner lets
// it go, so a load that finishes later finds nothing to report to.
struct AdCore {
    bool loaded = false;
    bool destroyed = false;
};

// Something the service answers a little later, as an ad network does.
struct PendingLoad {
    double secondsLeft;
    std::function<void()> finish;
};

}  // namespace

struct DesktopAds::State {
    explicit State(Engine& e) : engine(e), video(*this) {}

    class Video final : public RewardedVideoAd {
    public:
        explicit Video(State& state) : state_(state) {}
        void load(const AdRequest&, const std::string& unitId) override {
            if (loading_ || loaded_ || showing_) return;  // one video at a time
            if (unitId.empty() || !panelExists(state_.engine, kVideoPanel)) return;
            loading_ = true;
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
            house_ = state_.nextHouseAd("AdVideoHouse");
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
        std::optional<int> house_;
    };

    void later(std::function<void()> finish) {
        pending.push_back({kLoadSeconds, std::move(finish)});
    }

    // The next open house ad of a family, taking its turn.
    std::optional<int> nextHouseAd(const std::string& family) {
        std::vector<bool> open;
        for (int i = 0; i < kHouseAds; ++i)
            open.push_back(houseAdOpen(engine, family, i));
        const std::optional<int> house = openHouseAdFrom(houseTurn, open);
        if (house) houseTurn = (*house + 1) % kHouseAds;
        return house;
    }

    // A banner on screen whose house ad has closed (its mode's screen was left) shows the next
    // open one, or none.
    void keepBannerOpen();

    void frame() {
        const double seconds = engine.unscaledDeltaTime();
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
        video.frame(seconds);
        keepBannerOpen();
    }

    Engine& engine;
    Video video;
    std::vector<PendingLoad> pending;
    int houseTurn = 0;
    const void* shownInterstitial = nullptr;
    std::weak_ptr<AdCore> shownBanner;  // the banner on screen, gone with its owner
    std::optional<int> bannerHouse;
};

namespace {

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
        showHouseAd(engine, "AdInterstitialHouse", state_->nextHouseAd("AdInterstitialHouse"));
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
        state_->later([state, core] {
            auto alive = core.lock();
            if (!alive || alive->destroyed) return;
            alive->loaded = true;
            state->shownBanner = alive;
            state->bannerHouse = state->nextHouseAd(kBannerFamily);
            showObject(state->engine, kBannerPanel, state->bannerHouse.has_value());
            showHouseAd(state->engine, kBannerFamily, state->bannerHouse);
        });
    }
    void destroy() override {
        if (core_->destroyed) return;
        core_->destroyed = true;
        state_->shownBanner.reset();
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

void DesktopAds::State::keepBannerOpen() {
    auto banner = shownBanner.lock();
    if (!banner || banner->destroyed) return;
    if (bannerHouse && houseAdOpen(engine, kBannerFamily, *bannerHouse)) return;
    const std::optional<int> next = nextHouseAd(kBannerFamily);
    if (next == bannerHouse) return;
    bannerHouse = next;
    showObject(engine, kBannerPanel, next.has_value());
    showHouseAd(engine, kBannerFamily, next);
}

std::optional<int> openHouseAdFrom(int turn, const std::vector<bool>& open) {
    const int count = static_cast<int>(open.size());
    if (count == 0) return std::nullopt;
    turn = ((turn % count) + count) % count;
    for (int step = 0; step < count; ++step) {
        const int i = (turn + step) % count;
        if (open[static_cast<size_t>(i)]) return i;
    }
    return std::nullopt;
}

bool HouseAd::open() const {
    Engine& e = engine();
    if (!opens.empty()) {
        const GameObject* control = e.findAny(opens);
        if (!control || !control->activeInHierarchy()) return false;
    }
    if (!lockedBy.empty()) {
        // The cover's own switch: a lock whose screen is hidden (the mode list behind the
        // campaign's) is still a lock.
        const GameObject* cover = e.findAny(lockedBy);
        if (!cover || cover->activeSelf()) return false;
    }
    return true;
}

void HouseAd::press() {
    // Checked again at the press: a house ad never opens what is locked.
    if (!open() || opens.empty()) return;
    if (GameObject* control = engine().findAny(opens)) {
        if (auto* button = control->getComponent<Button>()) button->click();
    }
}

void HouseAd::describe(Binder& b) {
    b.handler("press", [this] { press(); });
}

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
    engine.registerComponent("HouseAd", [](const nlohmann::json& p) {
        auto house = std::make_unique<HouseAd>();
        house->opens = p.value("opens", std::string());
        house->lockedBy = p.value("lockedBy", std::string());
        return house;
    });
}

DesktopAdService::DesktopAdService(Engine& engine) {
    Ads::install(std::make_unique<DesktopAds>(engine));
}

DesktopAdService::~DesktopAdService() {
    Ads::reset();
}

}  // namespace vantor
