// The timers' one rule: a stored state and its UTC instant moved on to now, where now is the
// network time, or without it the last instant this run knew moved on by the monotonic clock.

#include "economy/TimerRules.h"

#include <gtest/gtest.h>

namespace vantor::timers {
namespace {

constexpr std::int64_t T = 1782907200;  // 2026-07-01 12:00:00 UTC, the stored instant

TimerNow network(std::int64_t utc) {
    TimerNow now;
    now.network = utc;
    return now;
}

TimerNow offline(std::optional<KnownInstant> known, double monotonic) {
    TimerNow now;
    now.known = known;
    now.monotonic = monotonic;
    return now;
}

TEST(TimerRules, StoredStateMovedOnToNow) {
    struct Case {
        const char* what;
        TimerKind kind;
        TimerState stored;
        TimerNow now;
        TimerState expected;
        std::int64_t seconds;
        std::int64_t points;
        std::int64_t instant;
    };
    const Case cases[] = {
        // The energy's own cases.
        {"energy: 100 s left, 400 s later: two points, 60 s left",
         kEnergy,
         {20, 100},
         network(T + 400),
         {22, 60},
         400,
         2,
         T + 400},
        {"energy: 10 s left, 20 s later: the point due after 10 s, 170 s left",
         kEnergy,
         {20, 10},
         network(T + 20),
         {21, 170},
         20,
         1,
         T + 20},
        {"energy: 29, an hour later: 30 and the countdown stopped",
         kEnergy,
         {29, 50},
         network(T + 3600),
         {30, 0},
         3600,
         20,
         T + 3600},
        {"energy: bought to 55 stays 55",
         kEnergy,
         {55, 180},
         network(T + 7200),
         {55, 0},
         7200,
         0,
         T + 7200},
        {"energy: less than the seconds left",
         kEnergy,
         {20, 100},
         network(T + 30),
         {20, 70},
         30,
         0,
         T + 30},
        {"energy: exactly the seconds left",
         kEnergy,
         {20, 100},
         network(T + 100),
         {21, 180},
         100,
         1,
         T + 100},
        // The gift's.
        {"gift: 1:40 left, 150 s away: a gift and 0:59:10 of the next hour",
         kGift,
         {0, 100},
         network(T + 150),
         {1, 3550},
         150,
         1,
         T + 150},
        {"gift: 600 s left, ten minutes later: ready",
         kGift,
         {0, 600},
         network(T + 600),
         {1, 3600},
         600,
         1,
         T + 600},
        {"gift: 100 s left, two hours later: one gift, not two; the next hour held at 0",
         kGift,
         {0, 100},
         network(T + 7200),
         {1, 0},
         7200,
         2,
         T + 7200},
        {"gift: a waiting gift, 150 s later: the next hour runs on",
         kGift,
         {1, 3600},
         network(T + 150),
         {1, 3450},
         150,
         0,
         T + 150},
        {"gift: a waiting gift stays one, its next hour held at 0",
         kGift,
         {1, 3600},
         network(T + 36000),
         {1, 0},
         36000,
         0,
         T + 36000},
        // Now before the stored instant (a clock that was ahead): nothing passes, and a save
        // stores the network's instant.
        {"stored ahead of the network",
         kGift,
         {1, 3600},
         network(T - 3600),
         {1, 3600},
         0,
         0,
         T - 3600},
        {"energy stored ahead", kEnergy, {20, 100}, network(T - 400), {20, 100}, 0, 0, T - 400},
        // No network time: this run's last known instant moved on by the monotonic clock.
        {"offline after a network time read at monotonic 1000",
         kEnergy,
         {20, 100},
         offline(KnownInstant{T + 50, 1000}, 1200.7),
         {21, 30},
         250,
         1,
         T + 250},
        {"offline, nothing known in this run: nothing passes",
         kEnergy,
         {20, 100},
         offline(std::nullopt, 5000),
         {20, 100},
         0,
         0,
         T},
        {"offline from this run's first load, 60 s on",
         kGift,
         {0, 900},
         offline(KnownInstant{T, 10}, 70),
         {0, 840},
         60,
         0,
         T + 60},
        {"a monotonic reading before the known one counts as none",
         kEnergy,
         {20, 100},
         offline(KnownInstant{T, 10}, 4),
         {20, 100},
         0,
         0,
         T},
        {"the network time wins over the monotonic count",
         kEnergy,
         {20, 100},
         TimerNow{T + 10, KnownInstant{T, 0}, 9999},
         {20, 90},
         10,
         0,
         T + 10},
        // A damaged record's seconds are brought within one period first.
        {"energy: 33333332:20 left is clamped to 3:00",
         kEnergy,
         {20, 33333332 * 60 + 20},
         network(T + 100),
         {20, 80},
         100,
         0,
         T + 100},
        {"gift: a negative rest is clamped to 0: ready at once",
         kGift,
         {0, -5},
         network(T),
         {1, 3600},
         0,
         1,
         T},
        {"energy: years away",
         kEnergy,
         {0, 0},
         network(T + 200'000'000),
         {30, 0},
         200'000'000,
         1'111'112,
         T + 200'000'000},
    };
    for (const Case& c : cases) {
        const Elapsed e = elapse(c.kind, c.stored, T, c.now);
        EXPECT_EQ(e.state, c.expected) << c.what << ": " << e.state.count << " " << e.state.rest;
        EXPECT_EQ(e.seconds, c.seconds) << c.what;
        EXPECT_EQ(e.points, c.points) << c.what;
        EXPECT_EQ(e.instant, c.instant) << c.what;
    }
}

// Offline time counted by one load and stored by its save is not counted again by the next
// load with a network time: the two loads together count the real time once.
TEST(TimerRules, OfflineTimeIsCountedOnce) {
    // Online at T (monotonic 0): full. 27 after a game, then offline for 60 s and saved.
    const KnownInstant lastRead{T, 0};
    const Elapsed saved = elapse(kEnergy, {27, 180}, T, offline(lastRead, 60));
    EXPECT_EQ(saved.instant, T + 60);
    // The next load, online a second later, counts one second, not the whole minute again.
    const Elapsed next = elapse(kEnergy, {27, 120}, saved.instant, network(T + 61));
    EXPECT_EQ(next.seconds, 1);
    EXPECT_EQ(next.state, (TimerState{27, 119}));
}

TEST(TimerRules, ClampRest) {
    EXPECT_EQ(clampRest(kEnergy, -1), 0);
    EXPECT_EQ(clampRest(kEnergy, 0), 0);
    EXPECT_EQ(clampRest(kEnergy, 180), 180);
    EXPECT_EQ(clampRest(kEnergy, 181), 180);
    EXPECT_EQ(clampRest(kGift, 2'000'000'000), 3600);
}

}  // namespace
}  // namespace vantor::timers
