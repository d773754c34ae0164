// The owed ruby rewards of claimed achievements: kept from the claim on, due once the flag is
// stored, paid once, gone only on the backend's confirmation; entries an earlier run left
// unconfirmed are judged by the backend's flag.

#include "progression/OwedCredits.h"

#include <gtest/gtest.h>

#include <map>

namespace vantor::achievements {
namespace {

bool everyFlagClaimed(const std::string&) {
    return true;
}

TEST(OwedCredits, AClaimIsDueOnceItsFlagIsStoredAndGoesOnlyWhenPaid) {
    OwedCredits owed;
    owed.claimed("mission1");
    EXPECT_EQ(owed.text(), "mission1?");
    EXPECT_EQ(owed.nextDue(everyFlagClaimed), std::nullopt);  // the flag write has not answered

    owed.flagStored("mission1");
    EXPECT_EQ(owed.text(), "mission1");
    EXPECT_EQ(owed.nextDue(everyFlagClaimed), "mission1");
    // Asking again before the backend confirmed changes nothing: still owed.
    EXPECT_EQ(owed.nextDue(everyFlagClaimed), "mission1");

    owed.paid("mission1");
    EXPECT_TRUE(owed.empty());
    EXPECT_EQ(owed.nextDue(everyFlagClaimed), std::nullopt);
    owed.paid("mission1");  // a second confirmation pays nothing more
    EXPECT_TRUE(owed.empty());
}

TEST(OwedCredits, ARefusedFlagWriteOwesNothing) {
    OwedCredits owed = OwedCredits::fromText("starchk");
    owed.claimed("mission2");
    owed.flagRefused("mission2");
    EXPECT_EQ(owed.text(), "starchk");
    owed.flagRefused("starchk");  // a confirmed entry is not the refused claim
    EXPECT_EQ(owed.text(), "starchk");
}

TEST(OwedCredits, OnlyEntriesWhoseFlagIsClaimedHereAreDue) {
    // Claimed by another account on this device: kept for it, not paid to this one.
    const OwedCredits owed = OwedCredits::fromText("mission1,adviewchk,starchk?");
    const std::map<std::string, bool> claimedHere = {
        {"mission1", false}, {"adviewchk", true}, {"starchk", true}};
    EXPECT_EQ(owed.nextDue([&](const std::string& key) { return claimedHere.at(key); }),
              "adviewchk");
    EXPECT_EQ(owed.nextDue([](const std::string&) { return false; }), std::nullopt);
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
        const bool changed = owed.settle([&](const std::string& key) {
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
    owed.claimed("mission1");
    owed.flagStored("mission1");
    EXPECT_EQ(owed.text(), "mission1,mission1");
    owed.paid("mission1");
    EXPECT_EQ(owed.text(), "mission1");
    owed.paid("mission1");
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
    };
    for (const auto& [text, readBack] : cases)
        EXPECT_EQ(OwedCredits::fromText(text).text(), readBack) << text;
}

}  // namespace
}  // namespace vantor::achievements
