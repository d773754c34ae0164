#pragma once
// The menu's hourly gift: counts down an hour once a second, makes one gift ready when it ends
// (the button "GiftBtn" and its speech bubble "Bubble" show, the counter turns green) and counts
// down the next hour at once, also while the gift waits; collecting keeps what is left of it.
// The hours also run while the game is closed, measured by the network time as the energy is.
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
    void Gift();     // the collect button: the gift is taken, the next hour runs on
    void SetGift();  // a gift ready at once
    void TextString();

    int GetGift = 0;
    int restgifttime = 0;
    TimerClock clock{"선물"};

private:
    void saveAndShow();
    void beginCountdown();
};

}  // namespace vantor
