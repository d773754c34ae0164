/*
 * Pins down the shop's rules on rubies, magic items and energy by calling them directly, with no
 * engine or scene. Most of the rules are plain functions tested through tables of inputs and
 * verdicts, with rows placed on both sides of each threshold. The exception is MagicGrant, which
 * keeps state between calls: begin() arms it, step() says what to do next, and granted() or
 * failed() reports the reply. Its tests are therefore ordered scripts in which each call depends
 * on those before it.
 */
#include "economy/ShopRules.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor::shop {
namespace {

TEST(ShopRules, TheBalanceShowsPlus9999FromThereUp) {
    // 9998 is the last balance written out in full; 9999 and 12000 share one text. A negative
    // balance is printed as it is, not clamped to zero.
    const std::pair<int, const char*> cases[] = {{0, "0"},        {30, "30"},       {9998, "9998"},
                                                 {9999, "+9999"}, {12000, "+9999"}, {-5, "-5"}};
    for (const auto& [balance, shown] : cases)
        EXPECT_EQ(rubyText(balance), shown) << balance;
}

TEST(ShopRules, CountColoursFollowTheItemTable) {
    struct Case {
        int item, count;
        CountColour colour;
    };
    // Zero is Red, a count below the item's limit is White, and one at or over it is Green. The
    // limit differs by item: item 1 turns Green at 9, item 2 already at 5. Item 5 with 12 shows
    // that a count past the limit stays Green.
    const Case cases[] = {
        {1, 0, CountColour::Red},   {1, 1, CountColour::White}, {1, 8, CountColour::White},
        {1, 9, CountColour::Green}, {5, 9, CountColour::Green}, {5, 12, CountColour::Green},
        {2, 0, CountColour::Red},   {2, 4, CountColour::White}, {2, 5, CountColour::Green},
        {8, 5, CountColour::Green}, {6, 3, CountColour::White},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countColour(c.item, c.count), c.colour) << c.item << "/" << c.count;
}

TEST(ShopRules, AMagicPurchaseChecksTheLimitBeforeTheRubies) {
    struct Case {
        int item, count, rubies;
        MagicPurchase verdict;
    };
    // A price equal to the balance is enough: item 1 costs 5, so 4 rubies give LowRuby and 5 give
    // Buy. The limits match the Green counts above, so 8 of item 1 may still grow and 9 may not.
    const Case cases[] = {
        {1, 9, 100, MagicPurchase::AtLimit}, {1, 8, 100, MagicPurchase::Buy},
        {2, 5, 100, MagicPurchase::AtLimit}, {2, 4, 100, MagicPurchase::Buy},
        {1, 0, 4, MagicPurchase::LowRuby},   {1, 0, 5, MagicPurchase::Buy},
        {3, 0, 9, MagicPurchase::LowRuby},   {3, 0, 10, MagicPurchase::Buy},
        {5, 9, 0, MagicPurchase::AtLimit},  // full and broke: the limit panel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(judgeMagicPurchase(c.item, c.count, c.rubies), c.verdict)
            << "item " << c.item << " count " << c.count << " rubies " << c.rubies;
    }
}

TEST(ShopRules, ItemPricesAndIdsMatchTheCatalogue) {
    const int prices[] = {5, 10, 10, 10, 5, 10, 10, 10};
    // Item numbers start at 1 while the array starts at 0, hence n - 1. The array holds eight
    // prices, so raising kMagicItems needs more entries here, or the loop reads past the end.
    for (int n = 1; n <= kMagicItems; ++n) {
        EXPECT_EQ(magicItem(n).price, prices[n - 1]);
        EXPECT_EQ(magicItem(n).itemId, "magic" + std::to_string(n));
        EXPECT_EQ(magicNumberOf("magic" + std::to_string(n)), n);
    }
    // An unknown id gives nullopt rather than a number: 9 lies past the last item, and the match
    // is case-sensitive.
    EXPECT_EQ(magicNumberOf("magic9"), std::nullopt);
    EXPECT_EQ(magicNumberOf("Magic1"), std::nullopt);
}

TEST(ShopRules, EnergyIsSoldOnlyBelowFullAndForEnoughRubies) {
    // Both names are references into what energyPacks() returns, so that storage has to outlive
    // the call.
    const EnergyPack& ten = energyPacks()[0];
    const EnergyPack& full = energyPacks()[2];
    EXPECT_EQ(std::string(ten.handler), "Buy10Energy");
    EXPECT_EQ(ten.rubies, 7);
    EXPECT_EQ(ten.energy, 10);
    EXPECT_EQ(energyPacks()[1].rubies, 12);
    EXPECT_EQ(energyPacks()[1].energy, 20);
    EXPECT_EQ(full.rubies, 17);
    EXPECT_EQ(full.energy, 30);

    struct Case {
        const EnergyPack& pack;
        int energy, rubies;
        EnergyPurchase verdict;
    };
    // Only the current energy is compared with 30, not the sum after the purchase: at 29 the
    // ten-pack is still sold, although 29 + 10 passes 30. Energy already above 30, such as 55,
    // also counts as full.
    const Case cases[] = {
        {ten, 30, 0, EnergyPurchase::EnergyFull},  // full even when rubies are short
        {ten, 55, 100, EnergyPurchase::EnergyFull}, {ten, 29, 6, EnergyPurchase::LowRuby},
        {ten, 29, 7, EnergyPurchase::Buy},          {full, 25, 16, EnergyPurchase::LowRuby},
        {full, 25, 17, EnergyPurchase::Buy},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(judgeEnergyPurchase(c.pack, c.energy, c.rubies), c.verdict)
            << c.pack.handler << " energy " << c.energy << " rubies " << c.rubies;
    }
}

TEST(ShopRules, AGameStartCostsThreeEnergyExceptTutorialAndPractice) {
    struct Case {
        int mission, energy;
        GameStartCost cost;
    };
    // Mission 100 starts even with no energy. The others here need 3: with 2 the start is refused,
    // with exactly 3 it goes ahead. A negative balance is simply too low.
    const Case cases[] = {
        {100, 0, GameStartCost::Free},        {200, 2, GameStartCost::LowEnergy},
        {200, 3, GameStartCost::SpendEnergy}, {7, 55, GameStartCost::SpendEnergy},
        {3, 0, GameStartCost::LowEnergy},     {400, -1, GameStartCost::LowEnergy},
    };
    for (const Case& c : cases)
        EXPECT_EQ(judgeGameStart(c.mission, c.energy), c.cost) << c.mission << "/" << c.energy;
}

TEST(ShopRules, AnInventoryReplyKeepsWhatItDoesNotHold) {
    Inventory before;
    before.totalRuby = 12;
    // Every slot starts with a different count and id, so a value kept, replaced or written to the
    // wrong slot can be told apart.
    before.totalMagic = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int n = 1; n <= kMagicItems; ++n)
        before.itemID[static_cast<size_t>(n - 1)] = "old" + std::to_string(n);

    InventoryReply reply;
    reply.rubies = 40;
    // The zero for magic8 must overwrite the old 8, since a count of 0 is a real answer and not a
    // missing one. "sword" is no magic item and has no slot to go to.
    reply.items = {{"magic1", "new1", 9}, {"magic8", "new8", 0}, {"sword", "s1", 3}};
    const Inventory after = applyInventoryReply(before, reply);

    EXPECT_EQ(after.totalRuby, 40);
    EXPECT_EQ(after.totalMagic[0], 9);
    EXPECT_EQ(after.itemID[0], "new1");
    EXPECT_EQ(after.totalMagic[7], 0);
    EXPECT_EQ(after.itemID[7], "new8");
    // No "magic3" in the reply: its count and instance id stay as they were.
    EXPECT_EQ(after.totalMagic[2], 3);
    EXPECT_EQ(after.itemID[2], "old3");
}

TEST(ShopRules, TheFullSetGrantAsksForOneItemAtATime) {
    MagicGrant grant;
    EXPECT_EQ(grant.step(), MagicGrant::Action::Wait);  // idle until begun
    grant.begin();
    EXPECT_EQ(grant.step(), MagicGrant::Action::Grant);
    EXPECT_EQ(grant.grantItem(), 1);
    // A slow reply: the steps that come meanwhile ask for nothing.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(grant.step(), MagicGrant::Action::Wait);
    grant.granted(1);
    EXPECT_EQ(grant.setmagic, 2);

    // A failed grant is asked again at the next step, once.
    EXPECT_EQ(grant.step(), MagicGrant::Action::Grant);
    // A failure ends the wait but leaves setmagic at 2, so the next step asks for the same item
    // again.
    grant.failed(2);
    EXPECT_EQ(grant.setmagic, 2);
    EXPECT_EQ(grant.step(), MagicGrant::Action::Grant);
    EXPECT_EQ(grant.grantItem(), 2);
    EXPECT_EQ(grant.step(), MagicGrant::Action::Wait);

    // Item 2 is already in flight from the retry above, so the first pass only answers it. Another
    // step() there would return Wait and stop the test.
    for (int n = 2; n <= kMagicItems; ++n) {
        if (n > 2) {
            ASSERT_EQ(grant.step(), MagicGrant::Action::Grant);
            ASSERT_EQ(grant.grantItem(), n);
        }
        grant.granted(n);
    }
    // The eighth reply moves setmagic to 9, one past the last item, and that makes the next step
    // return Finish. Finish itself sets 12, so later steps wait instead of finishing again.
    EXPECT_EQ(grant.setmagic, 9);
    EXPECT_EQ(grant.step(), MagicGrant::Action::Finish);
    EXPECT_EQ(grant.setmagic, 12);
    EXPECT_EQ(grant.step(), MagicGrant::Action::Wait);  // finished once
}

TEST(ShopRules, ARestartDuringAGrantWaitsForItsReplyAndStartsOverWithoutDoubling) {
    MagicGrant grant;
    grant.begin();
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(grant.step(), MagicGrant::Action::Grant);
        if (n < 3) grant.granted(n);
    }
    // Item 3 in flight; the grant is started again.
    grant.begin();
    // begin() resets the position but not the in-flight mark. If it cleared both, item 1 would be
    // requested while the reply for item 3 was still due.
    EXPECT_EQ(grant.setmagic, 1);
    EXPECT_EQ(grant.step(), MagicGrant::Action::Wait);  // still one in flight
    grant.granted(3);                                   // the old reply: no step forward
    EXPECT_EQ(grant.setmagic, 1);
    EXPECT_FALSE(grant.inFlight());
    EXPECT_EQ(grant.step(), MagicGrant::Action::Grant);
    EXPECT_EQ(grant.grantItem(), 1);
}

}  // namespace
}  // namespace vantor::shop
