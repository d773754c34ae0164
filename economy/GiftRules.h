#pragma once
// The rules of the hourly gift, free of any scene: a gift every 3600 seconds, at most one
// waiting, counted also while the game is closed. GiftTimer holds the state and shows what
// these return.

#include <cstdint>
#include <string>

namespace vantor::gift {

constexpr int recoveryTimePerGift = 3600;  // seconds per gift
constexpr int maxValue = 1;                // gifts that can wait

struct GiftState {
    int GetGift = 0;       // gifts ready
    int restgifttime = 0;  // seconds to the next gift
};

// The gifts earned in `elapsedSeconds` since the last save (a negative span counts as none),
// by the timers' rule (TimerRules): the seconds left at the save end the first hour, no more
// than one gift waits, and the remainder of the current hour is kept.
void applyElapsed(GiftState& state, std::int64_t elapsedSeconds);

// What the gift widgets show after one display step.
struct GiftDisplay {
    std::string counter;  // the time to the next gift, "0:59:59"
    bool ready = false;   // a gift waits: the button and its bubble shown, the counter green
};

// The display step, run after a load and on every countdown tick. A countdown that reaches 0
// with no gift waiting makes the gift ready (shown from the next step on) and starts the next
// hour. While a gift waits the next hour runs on, and holds at 0 when it ends: a second gift is
// never kept.
GiftDisplay textString(GiftState& state);

// Collecting the waiting gift: the hour that ran while it waited goes on; one that already ran
// out (held at 0) starts over at a full hour rather than making a second gift.
void collect(GiftState& state);

// "{0:0}:{1:00}:{2:00}" of hours, minutes and seconds: 3600 gives "1:00:00".
std::string hoursMinutesSeconds(int seconds);

}  // namespace vantor::gift
