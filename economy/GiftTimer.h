#pragma once
// The menu's hourly gift: counts down an hour once a second, makes one gift ready when it ends
// (the counter reads "GET", or "받기" in Korean; the button "GiftBtn" and its speech bubble
// "Bubble" show) and starts the next hour when the gift is collected. The hour also runs while
// the game is closed, measured by the network time as the energy is.
//
// The rules are in GiftRules; what a gift holds is the scene's choice (the button's bindings).
// The record's time and the countdown are kept by a TimerClock: without a network time the
// time is counted on from the last instant this run knew, by the monotonic clock, and the login
// layer's error panel shows.

#include "app/AwayClock.h"
#include "economy/GiftRules.h"
#include "economy/TimerClock.h"
#include "engine/Component.h"

namespace vantor {

class GiftTimer : public Component, public AwayClock {
public:
    static GiftTimer* instance;
    static constexpr int recoveryTimePerGift = gift::recoveryTimePerGift;
    static constexpr int maxValue = gift::maxValue;

    const char* className() const override { return "GiftTimer"; }
    bool isManager() const override { return true; }
    void start() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    void LoadData();
    void ReStart() override { LoadData(); }
    void SaveData() override;
    void Gift() { setGifts(0); }     // the collect button: the gift is taken
    void SetGift() { setGifts(1); }  // a gift ready at once
    void TextString();

    int GetGift = 0;
    int restgifttime = 0;
    TimerClock clock{"선물"};

private:
    void setGifts(int gifts);
    void beginCountdown();
};

}  // namespace vantor
