// What the scene decides of magic on plain values: the loadout groups, the items after the
// game's own checks of a tap or a dimmed skill, and the stuck board held by obstacle pairs.

#include <gtest/gtest.h>

#include "board/BoardNotation.h"
#include "magic/CastRules.h"
#include "magic/Loadout.h"
#include "tests/board/BoardOf.h"

namespace vantor::magic {
namespace {

using testing::boardOf;

rules::SkillFlags flags(std::initializer_list<int> skills) {
    rules::SkillFlags f{};
    for (int n : skills)
        f[static_cast<size_t>(n - 1)] = true;
    return f;
}

// Skills 1 to 3 compete for the same two places, while 5, 6 and 8 share another two. A refused
// carry must leave the loadout as it was.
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
    // Putting skill 2 down frees the place that skill 3 was refused a moment ago.
    putDown(l, 2);
    EXPECT_EQ(carry(l, 3), CarryResult::Carried);
    EXPECT_EQ(l.magic, (std::array<int, 8>{1, 0, 1, 0, 1, 0, 0, 1}));
    putDown(l, 1);
    putDown(l, 3);
    // Skills 5 and 8 are still carried here, so a count of 0 also shows that the other group is
    // left out.
    EXPECT_EQ(l.carriedInGroup(4), 0);  // no lower limit
}

// The grant switches on skills 1, 2, 5 and 6 and records itself in magicok. It writes past the
// limit of two per group: with 8 already set, the second group ends up with three.
TEST(Loadout, TheStartingSetIsGrantedOnce) {
    Loadout l;
    l.magic[7] = 1;  // the others keep their values
    EXPECT_TRUE(grantStartingSet(l));
    EXPECT_EQ(l.magic, (std::array<int, 8>{1, 1, 0, 0, 1, 1, 0, 1}));
    EXPECT_EQ(l.magicok, 1);
    // A player who puts a granted skill down must not get it back, so the second grant reports
    // false and changes nothing.
    putDown(l, 1);
    EXPECT_FALSE(grantStartingSet(l));
    EXPECT_FALSE(l.carried(1));
}

// The game's check of the tap first (rules::tapCheck), then the item count: skill 3's and skill
// 6's notices come before a missing item; 7 and 8 in a free game and no item say CantMagic.
TEST(CastRules, ATapRunsTheSkillsOwnCheckBeforeTheItemCount) {
    using rules::CastRefusal;
    const struct {
        CastRefusal check;
        int items;
        TapResult result;
    } cases[] = {
        {CastRefusal::None, 1, TapResult::Cast},
        {CastRefusal::None, 0, TapResult::CantMagic},
        {CastRefusal::NothingToClear, 0, TapResult::Magic3Error},  // no item tested before
        {CastRefusal::NothingToCure, 5, TapResult::Magic6Error},
        {CastRefusal::NoLimit, 5, TapResult::CantMagic},
        {CastRefusal::NoLimit, 0, TapResult::CantMagic},
    };
    for (const auto& c : cases)
        EXPECT_EQ(judgeTap(c.check, c.items), c.result)
            << "check " << static_cast<int>(c.check) << " items " << c.items;
}

// A skill is lit only when it can be cast; otherwise the reason its press gives: a free game
// first for 7 and 8 (an item would not help), then a missing item (the shop helps), then mana.
TEST(CastRules, EachUnreadySkillHasItsReason) {
    using rules::Readiness;
    const struct {
        Readiness readiness;
        int items;
        Unready why;
    } cases[] = {
        {Readiness::Ready, 1, Unready::None},
        {Readiness::Ready, 0, Unready::NoItem},
        {Readiness::ShortOfMana, 1, Unready::ShortOfMana},
        {Readiness::ShortOfMana, 0, Unready::NoItem},
        {Readiness::NoLimit, 1, Unready::NoLimit},
        {Readiness::NoLimit, 0, Unready::NoLimit},
    };
    for (const auto& c : cases)
        EXPECT_EQ(whyUnready(c.readiness, c.items), c.why)
            << "readiness " << static_cast<int>(c.readiness) << " items " << c.items;
}

TEST(CastRules, AFullBoardHeldByObstaclePairsStaysOpenWhileSomethingCanFreeACell) {
    // Two O side by side or two X one above the other count as a pair. An X next to an O does not,
    // and a pair of equal numbers elsewhere makes the answer false, since the board is then not
    // held by obstacles alone.
    EXPECT_TRUE(heldOnlyByObstaclePairs(boardOf("1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 O O")));
    EXPECT_TRUE(heldOnlyByObstaclePairs(boardOf("1 2 1 2 / 2 1 2 1 / 1 2 1 X / 2 1 2 X")));
    EXPECT_FALSE(heldOnlyByObstaclePairs(boardOf("1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 1 X O")));
    EXPECT_FALSE(heldOnlyByObstaclePairs(boardOf("1 2 1 2 / 2 1 2 1 / 1 2 1 2 / 2 2 O O")));

    // The base case has plenty of mana and items, so a refusal can only come from adv standing at
    // 2 and from the choice of carried skills. The later cases copy it and change one thing at a
    // time.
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
    // Skill 4 costs 40, so 39 points fail and 40 pass. Its items are counted at index 3, and
    // without one the mana does not help.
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
