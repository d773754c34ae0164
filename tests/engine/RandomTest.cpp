#include "engine/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vantor {
namespace {

// The draws come from the raw outputs alone, so these hold with every standard library: the
// desktop build (libstdc++) and the browser build (libc++) make the same game from one seed.
TEST(Random, ASeedGivesTheSameDrawsWithEveryStandardLibrary) {
    struct Case {
        uint32_t seed;
        int min, maxExclusive;
        std::vector<int> draws;
    };
    const std::vector<Case> cases = {
        {42, 0, 16, {6, 3, 12, 14, 10, 7, 12, 4, 6, 9}},
        {42, 1, 4, {1, 3, 2, 2, 1, 3, 2, 3, 2, 3}},
        {1, 0, 4, {1, 3, 0, 0, 3, 1, 3, 1, 3, 0}},
        {7, -5, 5, {}},
    };
    for (const Case& c : cases) {
        Random random(c.seed);
        std::mt19937 raw(c.seed);
        for (size_t i = 0; i < 10; ++i) {
            const int draw = random.range(c.min, c.maxExclusive);
            if (i < c.draws.size()) EXPECT_EQ(draw, c.draws[i]) << "seed " << c.seed << " #" << i;
            // The rejection never triggers for these small spans here, so each draw is one output.
            const uint32_t span = static_cast<uint32_t>(c.maxExclusive - c.min);
            EXPECT_EQ(draw, c.min + static_cast<int>(raw() % span)) << "seed " << c.seed;
        }
    }
}

TEST(Random, TheEngineIsTheStandardMersenneTwister) {
    // The standard fixes the 10000th output of a default-seeded mt19937.
    Random random;
    uint32_t last = 0;
    for (int i = 0; i < 10000; ++i)
        last = random.next();
    EXPECT_EQ(last, 4123659995u);
}

TEST(Random, OutputsOfThePartialTopBlockAreDrawnAgain) {
    // A span of 1.5 * 2^30 fits twice into 2^32: the quarter of the outputs above 3 * 2^30 would
    // make the low half of the range more likely, so they are drawn again.
    const int span = 3 << 29;
    const uint64_t limit = (uint64_t{1} << 32) - (uint64_t{1} << 32) % span;
    for (uint32_t seed = 0; seed < 50; ++seed) {
        Random random(seed);
        std::mt19937 raw(seed);
        const int draw = random.range(0, span);
        uint64_t x = raw();
        while (x >= limit)
            x = raw();
        EXPECT_EQ(draw, static_cast<int>(x % span)) << "seed " << seed;
        EXPECT_EQ(random.next(), static_cast<uint32_t>(raw())) << "seed " << seed;
    }
}

TEST(Random, RangesStayInsideTheirBoundsAndReachEveryValue) {
    Random random(9);
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i)
        ++seen[random.range(-2, 3)];
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.begin()->first, -2);
    EXPECT_EQ(seen.rbegin()->first, 2);
    for (const auto& [value, count] : seen)
        EXPECT_GT(count, 650) << value;

    EXPECT_EQ(random.range(4, 4), 4);
    EXPECT_EQ(random.range(4, 1), 4);
    EXPECT_LT(random.range(-2147483647 - 1, 2147483647), 2147483647);
    for (int i = 0; i < 1000; ++i) {
        const float f = random.range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
}

}  // namespace
}  // namespace vantor
