// The rules of magic on plain values: the skill table, mana and the ready sound, the loadout
// groups, the tap checks and the stuck board held by obstacle pairs.

#include <gtest/gtest.h>

#include "board/BoardNotation.h"
#include "magic/CastRules.h"
#include "magic/Loadout.h"
#include "magic/ManaRules.h"
#include "magic/SkillTable.h"
#include "tests/board/BoardOf.h"

namespace vantor::magic {
namespace {

using testing::boardOf;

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

// A skill is lit only when it can be cast; otherwise the reason its press gives: a free game
// first for 7 and 8 (an item would not help), then a missing item (the shop helps), then mana.
TEST(CastRules, EachUnreadySkillHasItsReason) {
    using magic::Unready;
    const struct {
        int skill, mp, items;
        bool limited;
        Unready why;
    } cases[] = {
        {1, 10, 1, false, Unready::None},       {1, 60, 0, false, Unready::NoItem},
        {1, 9, 1, false, Unready::ShortOfMana}, {1, 0, 0, true, Unready::NoItem},
        {6, 49, 3, true, Unready::ShortOfMana}, {6, 50, 3, false, Unready::None},
        {7, 40, 1, false, Unready::NoLimit},    {8, 0, 0, false, Unready::NoLimit},
        {7, 40, 1, true, Unready::None},        {8, 39, 1, true, Unready::ShortOfMana},
    };
    for (const auto& c : cases)
        EXPECT_EQ(magic::whyUnready(c.skill, c.mp, c.items, c.limited), c.why)
            << "skill " << c.skill << " mp " << c.mp << " items " << c.items;
}

TEST(ManaRules, ACastTakesItsCostExceptInTheTutorial) {
    EXPECT_EQ(manaAfterCast(50, 6, false), 0);
    EXPECT_EQ(manaAfterCast(50, 6, true), 50);
    EXPECT_EQ(manaAfterCast(60, 1, false), 50);
}

TEST(Loadout, EachGroupCarriesAtMostTwoAndTheGroupsAreIndependent) {
    Loadout l;
    EXPECT_EQ(carry(l, 1), CarryResult::Carried);
    EXPECT_EQ(carry(l, 2), CarryResult::Carried);
    EXPECT_EQ(carry(l, 3), CarryResult::GroupFull);
    EXPECT_EQ(carry(l, 1), CarryResult::GroupFull);  // its own flag counts
    EXPECT_FALSE(l.carried(3));
    EXPECT_EQ(carry(l, 5), CarryResult::Carried);
    EXPECT_EQ(carry(l, 8), CarryResult::Carried);
    EXPECT_EQ(carry(l, 6), CarryResult::GroupFull);
    putDown(l, 2);
    EXPECT_EQ(carry(l, 3), CarryResult::Carried);
    EXPECT_EQ(l.magic, (std::array<int, 8>{1, 0, 1, 0, 1, 0, 0, 1}));
    putDown(l, 1);
    putDown(l, 3);
    EXPECT_EQ(l.carriedInGroup(4), 0);  // no lower limit
}

TEST(Loadout, TheStartingSetIsGrantedOnce) {
    Loadout l;
    l.magic[7] = 1;  // the others keep their values
    EXPECT_TRUE(grantStartingSet(l));
    EXPECT_EQ(l.magic, (std::array<int, 8>{1, 1, 0, 0, 1, 1, 0, 1}));
    EXPECT_EQ(l.magicok, 1);
    putDown(l, 1);
    EXPECT_FALSE(grantStartingSet(l));
    EXPECT_FALSE(l.carried(1));
}

TEST(CastRules, ATapRunsTheSkillsOwnCheckBeforeTheItemCount) {
    struct Case {
        int skill;
        CastFacts facts;
        TapResult result;
    };
    const CastFacts none{};
    const Case cases[] = {
        {1, {1}, TapResult::Cast},
        {1, none, TapResult::CantMagic},
        {3, {0, 0, false}, TapResult::Magic3Error},  // no item tested before the check
        {3, {1, 0, true}, TapResult::Cast},          // a cloud alone is enough
        {3, {1, 2, false}, TapResult::Cast},
        {6, {5, 0, false, false}, TapResult::Magic6Error},
        {6, {1, 0, false, true}, TapResult::Cast},
        {7, {5, 0, false, false, false}, TapResult::CantMagic},
        {8, {0, 0, false, false, true}, TapResult::CantMagic},
        {8, {1, 0, false, false, true}, TapResult::Cast},
    };
    for (const Case& c : cases)
        EXPECT_EQ(judgeTap(c.skill, c.facts), c.result) << "skill " << c.skill;
}

TEST(CastRules, AFullBoardStopsShuffleSwapAndSummonOnly) {
    BoardModel full = boardOf("1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 2 1");
    BoardModel open = boardOf("1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 2 .");
    for (int n = 1; n <= kSkillCount; ++n) {
        EXPECT_EQ(refusedByFullBoard(n, full), n == 1 || n == 2 || n == 5) << n;
        EXPECT_FALSE(refusedByFullBoard(n, open)) << n;
    }
}

TEST(CastRules, AFullBoardHeldByObstaclePairsStaysOpenWhileSomethingCanFreeACell) {
    EXPECT_TRUE(heldOnlyByObstaclePairs(boardOf("1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 O O")));
    EXPECT_TRUE(heldOnlyByObstaclePairs(boardOf("1 2 1 2 / 2 1 2 1 / 1 2 1 X / 2 1 2 X")));
    EXPECT_FALSE(heldOnlyByObstaclePairs(boardOf("1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 X O")));
    EXPECT_FALSE(heldOnlyByObstaclePairs(boardOf("1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 2 O O")));

    RescueFacts used;
    used.adv = 2;
    used.carried = flags({1, 2, 5, 6});
    used.mp = 60;
    used.items = {9, 9, 9, 9, 9, 9, 9, 9};
    used.obstructions = 2;
    EXPECT_FALSE(canStillFreeACell(used));  // nothing carried that frees a cell
    RescueFacts video = used;
    video.adv = 0;
    EXPECT_TRUE(canStillFreeACell(video));
    video.adv = 1;
    EXPECT_TRUE(canStillFreeACell(video));

    RescueFacts clear = used;
    clear.carried = flags({3});
    EXPECT_TRUE(canStillFreeACell(clear));
    clear.obstructions = 0;  // X-blocks only: clearing frees nothing
    EXPECT_FALSE(canStillFreeACell(clear));
    RescueFacts strike = used;
    strike.carried = flags({4});
    strike.mp = 39;
    EXPECT_FALSE(canStillFreeACell(strike));  // no mana comes without a spawn
    strike.mp = 40;
    EXPECT_TRUE(canStillFreeACell(strike));
    strike.items[3] = 0;
    EXPECT_FALSE(canStillFreeACell(strike));
}

}  // namespace
}  // namespace vantor::magic
