// The owed rewards of claimed achievements: kept from the claim on, due once the flag is
// stored, paid once and only to the account that claimed, gone only on the backend's
// confirmation of the last part; entries an earlier run left unconfirmed are judged by the
// backend's flag, and entries saved without an account are taken over by the one whose flag
// says it claimed.

#include "progression/OwedCredits.h"

#include <gtest/gtest.h>

#include <map>

namespace vantor::achievements {
namespace {

bool everyFlagClaimed(const std::string&) {
    return true;
}

// No player id known: the claim and the payment of a login whose reply named none.
const std::string kNoId;

std::optional<std::string> dueKey(const OwedCredits& owed, const std::string& signedIn,
                                  const std::function<bool(const std::string&)>& isClaimed) {
    const auto due = owed.nextDue(signedIn, isClaimed);
    return due ? std::optional<std::string>(due->key) : std::nullopt;
}

// A one-part reward (rubies) of `key`, as nextDue names it.
OwedPart rubies(const std::string& key, const std::string& owner = kNoId) {
    return {key, owner, 0, {}};
}

TEST(OwedCredits, AClaimIsDueOnceItsFlagIsStoredAndGoesOnlyWhenPaid) {
    OwedCredits owed;
    owed.claimed("mission1", kNoId);
    EXPECT_EQ(owed.text(), "mission1?");
    EXPECT_EQ(dueKey(owed, kNoId, everyFlagClaimed), std::nullopt);  // the write has not answered

    owed.flagStored("mission1", kNoId);
    EXPECT_EQ(owed.text(), "mission1");
    EXPECT_EQ(dueKey(owed, kNoId, everyFlagClaimed), "mission1");
    // Asking again before the backend confirmed changes nothing: still owed.
    EXPECT_EQ(dueKey(owed, kNoId, everyFlagClaimed), "mission1");

    EXPECT_TRUE(owed.paid(rubies("mission1"), 1));
    EXPECT_TRUE(owed.empty());
    EXPECT_EQ(dueKey(owed, kNoId, everyFlagClaimed), std::nullopt);
    EXPECT_FALSE(owed.paid(rubies("mission1"), 1));  // a second confirmation pays nothing more
    EXPECT_TRUE(owed.empty());
}

// A failed write may have stored the flag (its reply lost): the claim waits, unconfirmed and
// due to nobody, until the flag read back tells; claiming again makes no second entry.
TEST(OwedCredits, AFailedFlagWriteLeavesTheClaimToTheFlagReadBack) {
    for (const Flag flag : {Flag::Claimed, Flag::Unclaimed}) {
        OwedCredits owed = OwedCredits::fromText("starchk@A");
        owed.claimed("mission2", "A");
        owed.claimed("mission2", "A");  // the write failed; the player claims again
        EXPECT_EQ(owed.text(), "starchk@A,mission2@A?");
        EXPECT_EQ(dueKey(owed, "A", everyFlagClaimed), "starchk");
        EXPECT_TRUE(owed.settle("A", [&](const std::string& key) -> std::optional<Flag> {
            return key == "mission2" ? flag : Flag::Claimed;
        }));
        EXPECT_EQ(owed.text(), flag == Flag::Claimed ? "starchk@A,mission2@A" : "starchk@A");
    }
}

TEST(OwedCredits, OnlyEntriesWhoseFlagIsClaimedHereAreDue) {
    // Claimed by another account on this device: kept for it, not paid to this one.
    const OwedCredits owed = OwedCredits::fromText("mission1,adviewchk,starchk?");
    const std::map<std::string, bool> claimedHere = {
        {"mission1", false}, {"adviewchk", true}, {"starchk", true}};
    EXPECT_EQ(dueKey(owed, kNoId, [&](const std::string& key) { return claimedHere.at(key); }),
              "adviewchk");
    EXPECT_EQ(dueKey(owed, kNoId, [](const std::string&) { return false; }), std::nullopt);
}

TEST(OwedCredits, AnEarlierRunsUnconfirmedClaimIsJudgedByTheBackendsFlag) {
    struct Case {
        const char* name;
        std::optional<Flag> flag;
        const char* after;
        bool changed;
    };
    const Case cases[] = {
        {"the write arrived", Flag::Claimed, "combochk,mission1", true},
        {"the write never arrived", Flag::Unclaimed, "combochk", true},
        {"a flag that is neither", Flag::Unknown, "combochk,mission1?", false},
        {"a claim of this run on its way", std::nullopt, "combochk,mission1?", false},
    };
    for (const Case& c : cases) {
        OwedCredits owed = OwedCredits::fromText("combochk,mission1?");
        std::vector<std::string> asked;
        const bool changed = owed.settle(kNoId, [&](const std::string& key) {
            asked.push_back(key);
            return c.flag;
        });
        EXPECT_EQ(owed.text(), c.after) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
        // A confirmed entry is owed whatever the flag says now.
        EXPECT_EQ(asked, std::vector<std::string>{"mission1"}) << c.name;
    }
}

TEST(OwedCredits, TwoClaimsOfOneKeyArePaidOneByOne) {
    // Possible with two accounts on one device: each claim is its own credit.
    OwedCredits owed = OwedCredits::fromText("mission1");
    owed.claimed("mission1", kNoId);
    owed.flagStored("mission1", kNoId);
    EXPECT_EQ(owed.text(), "mission1,mission1");
    owed.paid(rubies("mission1"), 1);
    EXPECT_EQ(owed.text(), "mission1");
    owed.paid(rubies("mission1"), 1);
    EXPECT_TRUE(owed.empty());
}

TEST(OwedCredits, TheSavedTextReadsBackAndDamagedEntriesAreLeftOut) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"mission1", "mission1"},
        {"mission1,adviewchk?,starchk", "mission1,adviewchk?,starchk"},
        {"mission1,,starchk", "mission1,starchk"},
        {"?,mission 1,ok_key?,x,", "ok_key?,x"},
        {"mis\"sion,??,combochk", "combochk"},
        {"mission1@5F1A2B3C4D,adviewchk@77aa-01?", "mission1@5F1A2B3C4D,adviewchk@77aa-01?"},
        {"chobochk+3@5F1A,chobochk+12", "chobochk+3@5F1A,chobochk+12"},
        {"a@,b@x y,c@x@y,d+0,e+,f+x,g+-1,h+100,+3@A,@A,i+1+2", ""},
        {"mission1@A,mission1@A?,mission1", "mission1@A,mission1@A?,mission1"},
    };
    for (const auto& [text, readBack] : cases)
        EXPECT_EQ(OwedCredits::fromText(text).text(), readBack) << text;
}

TEST(OwedCredits, OnlyTheClaimingAccountIsPaidAndOthersEntriesStayAsTheyAre) {
    // Two accounts of one device have claimed, one of them with the write still on its way,
    // and one entry was saved before entries carried an id.
    const char* saved = "mission1@A,adviewchk@B,adviewchk@A?,starchk";
    struct Case {
        const char* signedIn;
        std::optional<std::string> due;
        const char* afterPaying;
    };
    const Case cases[] = {
        {"A", "mission1", "adviewchk@B,adviewchk@A?,starchk"},
        {"B", "adviewchk", "mission1@A,adviewchk@A?,starchk"},
        {"C", std::nullopt, saved},  // a third account: nothing is its own
        {"", "starchk", "mission1@A,adviewchk@B,adviewchk@A?"},  // no id known: what has none
    };
    for (const Case& c : cases) {
        OwedCredits owed = OwedCredits::fromText(saved);
        const auto due = owed.nextDue(c.signedIn, everyFlagClaimed);
        EXPECT_EQ(due ? std::optional<std::string>(due->key) : std::nullopt, c.due) << c.signedIn;
        if (due) {
            EXPECT_EQ(due->owner, c.signedIn);
            EXPECT_TRUE(owed.paid(*due, 1));
        }
        // Its payment takes its own entry and leaves the other accounts' as they were.
        EXPECT_EQ(owed.text(), c.afterPaying) << c.signedIn;
    }
    // Another account's claim of the same goal confirms only its own entry.
    OwedCredits owed = OwedCredits::fromText(saved);
    owed.flagStored("adviewchk", "B");
    EXPECT_EQ(owed.text(), saved);
    owed.flagStored("adviewchk", "A");
    EXPECT_EQ(owed.text(), "mission1@A,adviewchk@B,adviewchk@A,starchk");
}

TEST(OwedCredits, SettlingJudgesTheSignedInAccountsEntriesAndTakesOverThoseWithoutAnId) {
    struct Case {
        const char* name;
        const char* signedIn;
        const char* before;
        std::optional<Flag> flag;  // the signed-in account's flag of every key
        const char* after;
    };
    const Case cases[] = {
        {"own claim whose write arrived", "A", "mission1@A?", Flag::Claimed, "mission1@A"},
        {"own claim whose write never arrived", "A", "mission1@A?", Flag::Unclaimed, ""},
        {"another account's claim: not judged by this one's flag", "B", "mission1@A?",
         Flag::Unclaimed, "mission1@A?"},
        {"another account's owed entry", "B", "mission1@A", Flag::Claimed, "mission1@A"},
        {"an entry of no id, claimed here: taken over", "A", "mission1", Flag::Claimed,
         "mission1@A"},
        {"an entry of no id, not claimed here: waits", "A", "mission1", Flag::Unclaimed,
         "mission1"},
        {"an unconfirmed entry of no id, claimed here", "A", "mission1?", Flag::Claimed,
         "mission1@A"},
        {"an unconfirmed entry of no id, never written", "A", "mission1?", Flag::Unclaimed, ""},
        {"an entry of no id while no id is known", "", "mission1", Flag::Claimed, "mission1"},
        {"a set half given, own", "A", "chobochk+3@A", Flag::Unclaimed, "chobochk+3@A"},
    };
    for (const Case& c : cases) {
        OwedCredits owed = OwedCredits::fromText(c.before);
        const bool changed = owed.settle(c.signedIn, [&](const std::string&) { return c.flag; });
        EXPECT_EQ(owed.text(), c.after) << c.name;
        EXPECT_EQ(changed, std::string(c.before) != c.after) << c.name;
    }
}

TEST(OwedCredits, TheMagicSetIsGivenItemByItemAndGoesOnWhereItStopped) {
    constexpr int kItems = 8;
    OwedCredits owed;
    owed.claimed("chobochk", "A");
    owed.flagStored("chobochk", "A");
    for (int item = 0; item < 3; ++item) {
        const auto due = owed.nextDue("A", everyFlagClaimed);
        ASSERT_TRUE(due);
        EXPECT_EQ(*due, (OwedPart{"chobochk", "A", item, {}}));
        EXPECT_FALSE(owed.paid(*due, kItems));
    }
    // The game closes here: the save says where the set stands.
    owed = OwedCredits::fromText(owed.text());
    EXPECT_EQ(owed.text(), "chobochk+3@A");
    // An answer counted twice (the same part again) gives nothing more.
    EXPECT_FALSE(owed.paid({"chobochk", "A", 2, {}}, kItems));
    EXPECT_EQ(owed.text(), "chobochk+3@A");
    for (int item = 3; item < kItems; ++item) {
        const auto due = owed.nextDue("A", everyFlagClaimed);
        ASSERT_TRUE(due);
        EXPECT_EQ(due->part, item);
        EXPECT_EQ(owed.paid(*due, kItems), item == kItems - 1);
    }
    EXPECT_TRUE(owed.empty());
}

}  // namespace
}  // namespace vantor::achievements

namespace vantor::achievements {
namespace {

// Each part of a credit is asked for under one request id until the backend confirms it: a
// retry, after a lost reply or a refusal, in this run or a later one, is the same change, which
// a backend that applied it does not apply again.
TEST(OwedCredits, EachPartIsAskedForUnderOneRequestIdUntilConfirmed) {
    OwedCredits owed = OwedCredits::fromText("chobochk+2@A");
    const auto due = [&] { return *owed.nextDue("A", everyFlagClaimed); };
    EXPECT_EQ(due().requestId, "");
    EXPECT_TRUE(owed.giveRequestId("A", everyFlagClaimed, "9c1e07"));
    EXPECT_FALSE(owed.giveRequestId("A", everyFlagClaimed, "ffff"));  // it has one
    EXPECT_EQ(owed.text(), "chobochk+2@A#9c1e07");
    EXPECT_EQ(OwedCredits::fromText(owed.text()).text(), owed.text());
    EXPECT_EQ(owed.keysText(), "chobochk+2");
    EXPECT_EQ(due().requestId, "9c1e07.2");
    EXPECT_EQ(due().requestId, "9c1e07.2");  // a retry after a lost reply: the same change

    EXPECT_FALSE(owed.paid(due(), 8));
    EXPECT_EQ(due().requestId, "9c1e07.3");  // the next part is another change
    EXPECT_EQ(owed.text(), "chobochk+3@A#9c1e07");

    // Another account's entry is not the one asked for; a damaged id drops the entry.
    EXPECT_FALSE(owed.giveRequestId("B", everyFlagClaimed, "1234"));
    EXPECT_EQ(OwedCredits::fromText("mission1@A#,mission2@A#x-y,mission3#0a").text(),
              "mission3#0a");
}

}  // namespace
}  // namespace vantor::achievements
