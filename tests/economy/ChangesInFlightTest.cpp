// The changes of rubies and items awaiting their answer: what a press is judged against, and
// when a change whose answer was lost is asked again (with its one request id).

#include "economy/ChangesInFlight.h"

#include <gtest/gtest.h>

namespace vantor::shop {
namespace {

PendingChange change(const char* id, ChangeKind kind, int item, int rubies) {
    PendingChange c;
    c.requestId = id;
    c.kind = kind;
    c.item = item;
    c.rubies = rubies;
    return c;
}

TEST(ChangesInFlight, SpendsOnTheirWayAndCountsByKindAndItem) {
    ChangesInFlight list;
    list.add(change("a", ChangeKind::EnergyPurchase, 10, 7));
    list.add(change("b", ChangeKind::MagicPurchase, 1, 5));
    list.add(change("c", ChangeKind::RubyCredit, 0, 10));  // a credit takes nothing
    list.add(change("d", ChangeKind::RubySpend, 0, 5));
    list.add(change("e", ChangeKind::Consume, 5, 0));
    list.add(change("f", ChangeKind::Consume, 5, 0));
    EXPECT_EQ(list.rubiesOnTheirWay(), 17);
    EXPECT_EQ(list.count(ChangeKind::Consume, 5), 2);
    EXPECT_EQ(list.count(ChangeKind::Consume, 4), 0);
    EXPECT_EQ(list.count(ChangeKind::MagicPurchase, 1), 1);
    EXPECT_EQ(list.count(ChangeKind::EnergyPurchase), 1);
    list.settle("a");
    list.settle("e");
    EXPECT_EQ(list.rubiesOnTheirWay(), 10);
    EXPECT_EQ(list.count(ChangeKind::Consume, 5), 1);
    EXPECT_EQ(list.size(), 4);
    list.settle("unknown");
    EXPECT_EQ(list.size(), 4);
}

TEST(ChangesInFlight, ALostAnswerIsAskedAgainWithItsIdAfterAGrowingWait) {
    ChangesInFlight list;
    list.add(change("credit-1", ChangeKind::RubyCredit, 0, 10));
    EXPECT_TRUE(list.due(100).empty());  // its first sending is out
    list.lost("credit-1", 100);
    EXPECT_TRUE(list.due(100.5).empty());
    std::vector<PendingChange> again = list.due(101);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].requestId, "credit-1");
    EXPECT_EQ(again[0].sendings, 2);
    EXPECT_TRUE(list.due(200).empty());  // out again, awaiting
    list.lost("credit-1", 101);
    EXPECT_TRUE(list.due(102.9).empty());
    EXPECT_EQ(list.due(103).size(), 1u);
    // Still counted while it waits to be asked again: its rubies are still on their way.
    list.add(change("pack", ChangeKind::EnergyPurchase, 10, 7));
    list.lost("pack", 0);
    EXPECT_EQ(list.rubiesOnTheirWay(), 7);
}

TEST(ChangesInFlight, TheWaitDoublesFromOneSecondUpToThirty) {
    const double expected[] = {1, 2, 4, 8, 16, 30, 30};
    for (int sendings = 1; sendings <= 7; ++sendings)
        EXPECT_EQ(askAgainDelay(sendings), expected[sendings - 1]) << sendings;
}

// The record keeps what awaits its answer; read back, each change waits to be asked again at
// once, and damaged entries are dropped rather than sent.
TEST(ChangesInFlight, TheRecordKeepsThemForTheNextStart) {
    ChangesInFlight list;
    PendingChange pack = change("pack-1", ChangeKind::EnergyPurchase, 10, 7);
    pack.owner = "5F1A2B3C";
    pack.call = "SubtractUserVirtualCurrency";
    pack.body = R"({"Amount":7,"VirtualCurrency":"RB"})";
    pack.askedAtUtc = 1782907200;
    list.add(pack);
    PendingChange consume = change("use-1", ChangeKind::Consume, 5, 0);
    consume.call = "ConsumeItem";
    consume.body = R"({"ConsumeCount":1,"ItemInstanceId":"I5"})";
    list.add(consume);
    const std::string text = pendingChangesText(list);
    ChangesInFlight back = pendingChangesFrom(text);
    ASSERT_EQ(back.size(), 2);
    const PendingChange* read = back.find("pack-1");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->owner, "5F1A2B3C");
    EXPECT_EQ(read->kind, ChangeKind::EnergyPurchase);
    EXPECT_EQ(read->body, pack.body);
    EXPECT_EQ(read->askedAtUtc, 1782907200);
    EXPECT_EQ(back.rubiesOnTheirWay(), 7);
    EXPECT_EQ(back.due(0).size(), 2u);

    EXPECT_EQ(pendingChangesText(ChangesInFlight{}), "");
    for (const char* damaged :
         {"", "not json", "{}", R"([{"id": "x"}])",
          R"([{"id":"x","owner":"","kind":9,"call":"C","body":"{}","item":0,"rubies":0,"at":0}])"})
        EXPECT_TRUE(pendingChangesFrom(damaged).empty()) << damaged;
}

TEST(ChangesInFlight, APostponedChangeIsNotCountedAsASending) {
    ChangesInFlight list;
    list.add(change("credit-1", ChangeKind::RubyCredit, 0, 10));
    list.lost("credit-1", 0);
    ASSERT_EQ(list.due(5).size(), 1u);
    list.postpone("credit-1", 5);
    EXPECT_TRUE(list.due(5.5).empty());
    const std::vector<PendingChange> again = list.due(6);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].sendings, 2);
}

}  // namespace
}  // namespace vantor::shop
