// Which reason the name-error panel gives for each refusal of a display name.

#include "online/NameRefusal.h"

#include <gtest/gtest.h>

#include "online/BackendError.h"

namespace vantor {
namespace {

// Builds backend refusals by hand and checks, row by row, which text key nameRefusalKey picks from
// the error together with the name that was typed. No server runs: refusal() fills in the error,
// and the one row without a reply uses BackendError::fromTransport instead.
BackendError refusal(const std::string& error, const char* detail = nullptr) {
    BackendError e;
    e.apiName = "/Client/UpdateUserTitleDisplayName";
    // The status is 400 even for the server fault row, so these rows differ only in error name,
    // detail and typed name.
    e.httpCode = 400;
    e.error = error;
    // Without a detail the field stays unset, as the "another field" row needs; building a string
    // from null would be undefined.
    if (detail) e.errorDetails = {{"DisplayName", {detail}}};
    return e;
}

TEST(NameRefusal, EachRefusalHasItsReason) {
    // Shared by the empty, two-letter and 26-letter rows, so the message alone cannot tell them
    // apart: 2 is under 3, 26 over 25.
    const char* length = "Display name must be between 3 and 25 characters.";
    const char* invisible = "Display name must contain a visible character.";
    const struct {
        const char* what;
        BackendError error;
        std::string name;
        const char* key;
    } cases[] = {
        {"taken", refusal("NameNotAvailable"), "Rune", "login_nick_taken"},
        {"taken lookalike", refusal("NameNotAvailable"), "Rune\u200b", "login_nick_taken"},
        {"nothing typed", refusal("InvalidParams", length), "", "login_nick_empty"},
        {"two letters", refusal("InvalidParams", length), "ab", "login_nick_short"},
        // Characters, not bytes: two Hangul syllables are six bytes.
        {"two syllables", refusal("InvalidParams", length), "\ud55c\uae00", "login_nick_short"},
        {"three syllables pass the length", refusal("InvalidParams", invisible),
         "\ud55c\uae00\u200b", "login_nick_chars"},
        {"26 letters", refusal("InvalidParams", length), std::string(26, 'n'), "login_nick_long"},
        {"only spaces", refusal("InvalidParams", invisible), "   ", "login_nick_chars"},
        {"control character", refusal("InvalidParams", "control characters"), "ab\tcd",
         "login_nick_chars"},
        {"no reply", BackendError::fromTransport("/Client/UpdateUserTitleDisplayName", "refused"),
         "Rune", "login_nick_offline"},
        {"another field", refusal("InvalidParams"), "Rune", "login_nick_error_body"},
        {"server fault", refusal("InternalServerError"), "Rune", "login_nick_error_body"},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and `what` names the failing one.
    for (const auto& c : cases)
        EXPECT_EQ(nameRefusalKey(c.error, c.name), c.key) << c.what;
}

}  // namespace
}  // namespace vantor
