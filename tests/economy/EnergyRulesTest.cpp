// Energy without a scene: the refill for the time away, and the display step the countdown
// runs once a second.

#include "economy/EnergyRules.h"

#include <gtest/gtest.h>

namespace vantor::energy {
namespace {

// Checks the refill for time away and the once-a-second display step, both of which change an
// EnergyState in place. Tables of cases run first, comparing the changed state and the returned
// result. The last test then plays the countdown tick by tick, lowering the seconds itself before
// each step, because textString() does not count down.
TEST(EnergyRules, RefillForTheTimeAway) {
    struct Case {
        const char* what;
        EnergyState saved;
        std::int64_t away;
        EnergyState loaded;
        int points;
    };
    // In the first row, 400 s pay the 100 s still due (21) and one period of 180 s (22). The 120 s
    // left over leave 60 s to the next point. A refill that reaches 30 reports 0 points, even from
    // 29.
    const Case cases[] = {
        {"two whole periods", {20, 100}, 400, {22, 60}, 2},
        {"the point due 10 s after the save is earned", {20, 10}, 20, {21, 170}, 1},
        {"an hour tops up to 30", {29, 50}, 3600, {30, 0}, 0},
        {"bought energy stays", {55, 180}, 7200, {55, 0}, 0},
        {"a negative span is none", {20, 100}, -400, {20, 100}, 0},
        {"years away", {0, 0}, 200'000'000, {30, 0}, 0},
        {"nothing away", {12, 33}, 0, {12, 33}, 0},
    };
    for (const Case& c : cases) {
        EnergyState state = c.saved;
        const OfflineRefill refill = staminaDefine(state, c.away);
        EXPECT_EQ(state.totalEnergy, c.loaded.totalEnergy) << c.what;
        EXPECT_EQ(state.restEnergyTime, c.loaded.restEnergyTime) << c.what;
        EXPECT_EQ(refill.recoveryStaminaNum, c.points) << c.what;
    }
}

TEST(EnergyRules, DisplayStepCountsDownAddsAPointAndShowsFull) {
    struct Case {
        const char* what;
        EnergyState before;
        EnergyState after;
        const char* counter;
        const char* energy;
        bool full;
    };
    // A point earned at 0 shows in the energy text at once, while the counter still reads 00:00
    // and the state already holds 180. At 30 or above, each step puts the countdown back to 180.
    const Case cases[] = {
        {"counting", {12, 179}, {12, 179}, "02:59", "12", false},
        {"three minutes", {12, 180}, {12, 180}, "03:00", "12", false},
        {"one minute five", {12, 65}, {12, 65}, "01:05", "12", false},
        {"a point at 00:00", {12, 0}, {13, 180}, "00:00", "13", false},
        {"the last point", {29, 0}, {30, 180}, "Full", "30", true},
        {"full", {30, 17}, {30, 180}, "Full", "30", true},
        {"above full", {55, 0}, {55, 180}, "Full", "55", true},
    };
    for (const Case& c : cases) {
        EnergyState state = c.before;
        const EnergyDisplay display = textString(state);
        EXPECT_EQ(state.totalEnergy, c.after.totalEnergy) << c.what;
        EXPECT_EQ(state.restEnergyTime, c.after.restEnergyTime) << c.what;
        EXPECT_EQ(display.counter, c.counter) << c.what;
        EXPECT_EQ(display.energy, c.energy) << c.what;
        EXPECT_EQ(display.full, c.full) << c.what;
    }
}

TEST(EnergyRules, ThreeMinutesEarnOnePointThroughTheTicks) {
    EnergyState state{10, 1};
    int pointsSeen = 0;
    // From {10, 1} the points fall on ticks 1, 181 and 361. The 179 ticks after the last one bring
    // 180 down to 1.
    for (int second = 0; second < 3 * recoveryTimePerStamina; ++second) {
        state.restEnergyTime -= 1;
        const int before = state.totalEnergy;
        textString(state);
        pointsSeen += state.totalEnergy - before;
    }
    EXPECT_EQ(pointsSeen, 3);
    EXPECT_EQ(state.totalEnergy, 13);
    EXPECT_EQ(minutesAndSeconds(state.restEnergyTime), "00:01");
}

}  // namespace
}  // namespace vantor::energy
