// The skill table and mana on plain values: the costs and gauges, the mana a spawn earns and a
// cast takes, and the one ready sound.

#include <gtest/gtest.h>

#include <optional>

#include "rules/ManaRules.h"
#include "rules/SkillTable.h"

namespace vantor::rules {
namespace {

SkillFlags flags(std::initializer_list<int> skills) {
    SkillFlags f{};
    for (int n : skills)
        f[static_cast<size_t>(n - 1)] = true;
    return f;
}

TEST(SkillTable, EveryGaugeIsFullExactlyAtItsCost) {
    const int costs[] = {10, 20, 30, 40, 10, 50, 40, 40};
    for (int n = 1; n <= kSkillCount; ++n) {
        EXPECT_EQ(costOf(n), costs[n - 1]) << n;
        EXPECT_GE(gaugeFill(n, costOf(n)), 1.0f) << n;
        EXPECT_LT(gaugeFill(n, costOf(n) - 1), 1.0f) << n;
    }
    // Skill 3's factor is 0.0334: just over full at 30.
    EXPECT_NEAR(gaugeFill(3, 30), 1.002f, 1e-5f);
}

TEST(ManaRules, ASpawnAddsOnePointUpToSixty) {
    EXPECT_EQ(manaAfterSpawn(0), 1);
    EXPECT_EQ(manaAfterSpawn(59), 60);
    EXPECT_EQ(manaAfterSpawn(60), 60);
}

TEST(ManaRules, OneReadySoundForTheFirstCarriedSkillReachedExactly) {
    struct Case {
        int mp;
        SkillFlags carried;
        SkillFlags shown;
        std::optional<int> rings;
    };
    const Case cases[] = {
        {10, flags({1, 5}), flags({}), 1},  // two at 10: one sound
        {10, flags({5}), flags({}), 5},     // only carried skills ring
        {10, flags({2, 6}), flags({}), std::nullopt},
        {40, flags({4, 7}), flags({1, 2, 3, 5}), 4},
        {40, flags({4, 7}), flags({1, 2, 3, 4, 5}), 7},  // 4 already lit
        {60, flags({1, 2, 5, 6}), flags({1, 2, 3, 4, 5, 6, 7, 8}), std::nullopt},
        {11, flags({1, 5}), flags({}), std::nullopt},  // passing a cost rings nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(readySoundSkill(c.mp, c.carried, c.shown), c.rings) << c.mp;
}

TEST(ManaRules, ACastTakesItsCostExceptInTheTutorial) {
    EXPECT_EQ(manaAfterCast(50, 6, false), 0);
    EXPECT_EQ(manaAfterCast(50, 6, true), 50);
    EXPECT_EQ(manaAfterCast(60, 1, false), 50);
}

}  // namespace
}  // namespace vantor::rules
