// The hourly gift without a scene: the time away, and the display step the countdown runs
// once a second.

#include "economy/GiftRules.h"

#include <gtest/gtest.h>

namespace vantor::gift {
namespace {

// Checks the three operations that change a GiftState in place: adding the time away, the display
// step, and collecting. GetGift stays at 0 or 1 throughout, and restgifttime is the running hour
// in seconds, which goes on while a gift waits. Each test runs a table of cases on a copy of the
// starting state and compares both fields afterwards.
TEST(GiftRules, TimeAwayMakesAtMostOneGift) {
    struct Case {
        const char* what;
        GiftState saved;
        std::int64_t away;
        GiftState loaded;
    };
    // With 100 s left and 150 s away, the gift comes after 100 s and the other 50 s count against
    // the next hour: 3600 - 50 = 3550. After 7200 s that hour has run out too, but it holds at 0
    // because a gift already waits.
    const Case cases[] = {
        {"the countdown runs out: ready", {0, 600}, 600, {1, 3600}},
        {"1:40 left, 150 s away: a gift and 0:59:10 of the next hour", {0, 100}, 150, {1, 3550}},
        {"two hours: one gift, the next hour ran out and holds at 0", {0, 100}, 7200, {1, 0}},
        {"the gift due after 100 s waits", {0, 100}, 200, {1, 3500}},
        {"a waiting gift: the next hour runs on", {1, 3600}, 50, {1, 3550}},
        {"a waiting gift stays one, its next hour at 0", {1, 3600}, 36000, {1, 0}},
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
        GiftState after;
        const char* counter;
        bool ready;
    };
    // The step that makes the gift still reports the state it found: counter 0:00:00 and not
    // ready, though the state is already {1, 3600}. Ready shows one step later.
    const Case cases[] = {
        {"counting", {0, 3599}, {0, 3599}, "0:59:59", false},
        {"a full hour", {0, 3600}, {0, 3600}, "1:00:00", false},
        {"minutes and seconds", {0, 605}, {0, 605}, "0:10:05", false},
        {"runs out: ready from the next step", {0, 0}, {1, 3600}, "0:00:00", false},
        {"ready: the next hour counts on", {1, 3550}, {1, 3550}, "0:59:10", true},
        {"ready, the next hour ran out: held at 0", {1, 0}, {1, 0}, "0:00:00", true},
        {"ready, a tick past 0: still 0, no second gift", {1, -1}, {1, 0}, "0:00:00", true},
    };
    for (const Case& c : cases) {
        GiftState state = c.before;
        const GiftDisplay display = textString(state);
        EXPECT_EQ(state.GetGift, c.after.GetGift) << c.what;
        EXPECT_EQ(state.restgifttime, c.after.restgifttime) << c.what;
        EXPECT_EQ(display.counter, c.counter) << c.what;
        EXPECT_EQ(display.ready, c.ready) << c.what;
    }
}

// Collecting leaves a running hour alone but replaces 0 with 3600. Left at {0, 0}, the next
// display step would turn the state into {1, 3600}, a second gift at once.
TEST(GiftRules, CollectingKeepsTheRunningHour) {
    struct Case {
        const char* what;
        GiftState before;
        GiftState after;
    };
    const Case cases[] = {
        {"the next hour was running: kept", {1, 3550}, {0, 3550}},
        {"a full hour: kept", {1, 3600}, {0, 3600}},
        {"the next hour ran out while waiting: a full hour, not a second gift", {1, 0}, {0, 3600}},
    };
    for (const Case& c : cases) {
        GiftState state = c.before;
        collect(state);
        EXPECT_EQ(state.GetGift, c.after.GetGift) << c.what;
        EXPECT_EQ(state.restgifttime, c.after.restgifttime) << c.what;
    }
}

}  // namespace
}  // namespace vantor::gift
