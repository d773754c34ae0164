// The hourly gift without a scene: the time away, and the display step the countdown runs
// once a second.

#include "economy/GiftRules.h"

#include <gtest/gtest.h>

namespace vantor::gift {
namespace {

TEST(GiftRules, TimeAwayMakesAtMostOneGift) {
    struct Case {
        const char* what;
        GiftState saved;
        std::int64_t away;
        GiftState loaded;
    };
    const Case cases[] = {
        {"the countdown runs out: ready", {0, 600}, 600, {1, 3600}},
        {"two hours: one gift", {0, 100}, 7200, {1, 100}},
        {"the gift due after 100 s waits", {0, 100}, 200, {1, 3500}},
        {"a waiting gift stays one", {1, 3600}, 36000, {1, 3600}},
        {"a negative span wipes nothing", {1, 3600}, -7200, {1, 3600}},
        {"a negative span adds no time", {0, 100}, -50, {0, 100}},
    };
    for (const Case& c : cases) {
        GiftState state = c.saved;
        applyElapsed(state, c.away);
        EXPECT_EQ(state.GetGift, c.loaded.GetGift) << c.what;
        EXPECT_EQ(state.restgifttime, c.loaded.restgifttime) << c.what;
    }
}

TEST(GiftRules, DisplayStep) {
    struct Case {
        const char* what;
        GiftState before;
        bool korean;
        GiftState after;
        const char* counter;
        bool ready;
    };
    const Case cases[] = {
        {"counting", {0, 3599}, false, {0, 3599}, "0:59:59", false},
        {"a full hour", {0, 3600}, false, {0, 3600}, "1:00:00", false},
        {"minutes and seconds", {0, 605}, false, {0, 605}, "0:10:05", false},
        {"runs out: ready from the next step", {0, 0}, false, {1, 3600}, "0:00:00", false},
        {"ready", {1, 3599}, false, {1, 3600}, "GET", true},
        {"ready in Korean", {1, 3599}, true, {1, 3600}, "받기", true},
    };
    for (const Case& c : cases) {
        GiftState state = c.before;
        const GiftDisplay display = textString(state, c.korean);
        EXPECT_EQ(state.GetGift, c.after.GetGift) << c.what;
        EXPECT_EQ(state.restgifttime, c.after.restgifttime) << c.what;
        EXPECT_EQ(display.counter, c.counter) << c.what;
        EXPECT_EQ(display.ready, c.ready) << c.what;
    }
}

}  // namespace
}  // namespace vantor::gift
