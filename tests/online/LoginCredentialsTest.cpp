/*
 * Checks how login credentials are put together for each kind of account, how the guest secret is
 * drawn from random bytes, and which account names the desktop sign-in accepts. Everything is
 * called directly with plain values, and the source of random bytes is passed in, so the results
 * are repeatable and need no server.
 */
#include "online/LoginCredentials.h"

#include <gtest/gtest.h>

#include <set>

#include "app/Settings.h"
#include "online/DesktopSignIn.h"

namespace vantor {
namespace {

TEST(LoginCredentials, EachKindFollowsItsRowWithTheAffixOnItsOwnSide) {
    // Default settings supply the affixes. Google's password takes its affix in front, the other
    // two behind, and Google's username comes from the name instead of the id.
    const Settings settings;
    struct Case {
        BackendCredentials got, want;
    } cases[] = {
        {guestCredentials(123456789, "S3cretS3cretS3cretS3cret", settings),
         {"123456789x@vantor-runes.example", "S3cretS3cretS3cretS3cret#7V", "123456789"}},
        {googleCredentials("g42", "alice", settings),
         {"g42a1@vantor-runes.example", "!Rg42", "aliceV"}},
        {facebookCredentials("1042", settings), {"1042a1@vantor-runes.example", "1042!R", "1042V"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.email, c.want.email);
        EXPECT_EQ(c.got.password, c.want.password);
        EXPECT_EQ(c.got.username, c.want.username);
    }
}

TEST(LoginCredentials, TheGuestSecretIsLettersAndDigitsWithoutTheBiasOfHighBytes) {
    // Bytes 248 and up would favour the first letters: they are skipped, not folded.
    std::string bytes;
    // The pattern is 123, 250, 61, 250, repeated. Since 248 is 4 times 62, every 250 is skipped
    // and 12 of the 24 bytes yield a character.
    for (int i = 0; i < 24; ++i)
        bytes += static_cast<char>(i % 2 ? 250 : 61 + 62 * (i % 4 == 0));
    int calls = 0;
    std::string secret = guestSecret([&](std::size_t n) {
        ++calls;
        // The second request supplies bytes of value 1, which become 'B' and fill the 12 places
        // still open.
        return calls == 1 ? bytes.substr(0, n) : std::string(n, '\x01');
    });
    ASSERT_EQ(secret.size(), kGuestSecretLength);
    EXPECT_EQ(secret.substr(0, 2), "99");  // 61 -> '9', 123 -> 123 % 62 = 61 -> '9'
    EXPECT_EQ(secret.substr(12), std::string(12, 'B'));
    EXPECT_EQ(calls, 2);
}

// Case must not matter, or one person would get two accounts by typing a name differently.
TEST(DesktopSignIn, AccountNamesGiveStableIdsAndBadNamesAreRefused) {
    EXPECT_EQ(DesktopSignInPanel::googleUserId("Alice"), DesktopSignInPanel::googleUserId("alice"));
    EXPECT_NE(DesktopSignInPanel::googleUserId("alice"), DesktopSignInPanel::googleUserId("bob"));
    EXPECT_EQ(DesktopSignInPanel::googleUserId("alice").size(), 17u);
    const std::string fb = DesktopSignInPanel::facebookUserId("alice");
    EXPECT_EQ(fb.size(), 16u);
    EXPECT_EQ(fb.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(fb, DesktopSignInPanel::facebookUserId("ALICE"));
    // Names of 2 and 17 characters fall just outside the limits, and the good ones below sit
    // exactly on them, at 3 and 16.
    for (const char* bad : {"", "ab", "seventeen1234567x", "has space", "dot.name", "한글이름"})
        EXPECT_FALSE(DesktopSignInPanel::validAccountName(bad)) << bad;
    for (const char* good : {"abc", "Player42", "sixteen123456789"})
        EXPECT_TRUE(DesktopSignInPanel::validAccountName(good)) << good;
}

}  // namespace
}  // namespace vantor
