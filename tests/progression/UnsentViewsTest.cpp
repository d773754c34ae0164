// The watched videos the backend's count lacks, per account, as the save record keeps them.
#include "progression/UnsentViews.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantor::achievements {
namespace {

TEST(UnsentViews, TheTextFormReadsBackAndDamagedEntriesAreLeftOut) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"5F1A=2,77AA-01=1", "5F1A=2,77AA-01=1"},        {"=3", "=3"},
        {"A=2,A=3", "A=5"}, {"A=0,B=-1,C=x,D=,E,F=1000001,G@=1,H=4", "H=4"},
    };
    for (const auto& [text, read] : cases)
        EXPECT_EQ(UnsentViews::fromText(text).text(), read) << text;
}

TEST(UnsentViews, EachAccountSendsItsOwnAndTakesOverThoseOfNoKnownAccount) {
    UnsentViews unsent;
    unsent.add("A");
    unsent.add("A");
    unsent.add("B");
    unsent.add("");  // watched while nobody was signed in
    unsent.add("not an id!");
    EXPECT_EQ(unsent.text(), "A=2,B=1,=2");
    unsent.takeOver("B");
    EXPECT_EQ(unsent.of("B"), 3);
    EXPECT_EQ(unsent.of("A"), 2);
    unsent.takeOver("A");  // nothing of no account is left
    EXPECT_EQ(unsent.of("A"), 2);
    // A write confirmed for 2 of B's 3: one more was watched while it was on its way.
    unsent.sent("B", 2);
    EXPECT_EQ(unsent.text(), "A=2,B=1");
    unsent.sent("A", 2);
    unsent.sent("B", 1);
    EXPECT_TRUE(unsent.empty());
}

TEST(UnsentViews, TheCountWrittenIsWhatTheBackendHoldsPlusTheViews) {
    struct Case {
        int held, unsent, written;
    };
    const Case cases[] = {
        {57, 1, 58},
        {0, 3, 3},
        {-1, 2, 2},  // an unreadable count
        {std::numeric_limits<int>::max() - 1, 5, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countToWrite(c.held, c.unsent), c.written) << c.held << " + " << c.unsent;
}

}  // namespace
}  // namespace vantor::achievements
