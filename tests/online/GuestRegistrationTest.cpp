// What a guest registration does after each answer, without a scene.
#include "online/GuestRegistration.h"

#include <gtest/gtest.h>

#include "online/BackendError.h"

namespace vantor {
namespace {

using guests::Answer;
using guests::Next;

TEST(GuestRegistration, ErrorsReadAsTakenNoReplyOrRefused) {
    struct Case {
        const char* reply;
        int httpCode;
        Answer answer;
    };
    // What counts is whether an answer came and what it says. A taken e-mail address and a taken
    // username both mean another number is needed. The rate limit and the proxy's page are answers
    // too, so they read as Refused and not as NoReply.
    const Case cases[] = {
        {"", 0, Answer::NoReply},
        {R"({"code":400,"error":"EmailAddressNotAvailable","errorCode":1006})", 400,
         Answer::NumberTaken},
        {R"({"code":400,"error":"UsernameNotAvailable","errorCode":1009})", 400,
         Answer::NumberTaken},
        {R"({"code":429,"error":"APIClientRequestRateLimitExceeded","errorCode":1199})", 429,
         Answer::Refused},
        {"<html>bad gateway</html>", 502, Answer::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // A code of 0 stands for a request that got no reply, so the error is built from the
        // transport and the row's empty reply is not used.
        const BackendError error =
            c.httpCode == 0
                ? BackendError::fromTransport("/Client/RegisterPlayFabUser", "timed out")
                : BackendError::fromReply("/Client/RegisterPlayFabUser", c.httpCode, c.reply);
        EXPECT_EQ(guests::answerOf(error), c.answer);
    }
}

TEST(GuestRegistration, ATakenNumberIsDrawnAgainAFewTimesAndALostReplyKeepsTheNumber) {
    // drawn includes the number just tried: at kMostNumbers - 1 one more may be drawn, at
    // kMostNumbers none.
    struct Case {
        Answer answer;
        int drawn;
        bool sentBefore;
        Next next;
    };
    // A lost reply is retried with the same number even after three draws, because the account may
    // already exist under it.
    const Case cases[] = {
        {Answer::Accepted, 1, false, Next::Keep},
        {Answer::Accepted, 2, true, Next::Keep},
        {Answer::NumberTaken, 1, false, Next::DrawAgain},
        {Answer::NumberTaken, guests::kMostNumbers - 1, false, Next::DrawAgain},
        {Answer::NumberTaken, guests::kMostNumbers, false, Next::GiveUp},
        // Sent before without a reply: the account may be the one that reply would have named.
        {Answer::NumberTaken, 1, true, Next::CheckOwn},
        {Answer::NoReply, 1, false, Next::RetrySame},
        {Answer::NoReply, 3, true, Next::RetrySame},
        {Answer::Refused, 1, false, Next::GiveUp},
        {Answer::Refused, 1, true, Next::GiveUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.answer) << " " << c.drawn << " " << c.sentBefore);
        EXPECT_EQ(guests::afterRegistration(c.answer, c.drawn, c.sentBefore), c.next);
    }
}

// A refusal means the number belongs to someone else, so the same limit on draws applies as after
// a registration. With no reply nothing is known yet, and the number is kept for another try.
TEST(GuestRegistration, TheOwnAccountCheckKeepsItOnlyWhenTheSecretOpensIt) {
    EXPECT_EQ(guests::afterOwnCheck(Answer::Accepted, 1), Next::Keep);
    EXPECT_EQ(guests::afterOwnCheck(Answer::Refused, 1), Next::DrawAgain);
    EXPECT_EQ(guests::afterOwnCheck(Answer::Refused, guests::kMostNumbers), Next::GiveUp);
    EXPECT_EQ(guests::afterOwnCheck(Answer::NoReply, 1), Next::RetrySame);
}

}  // namespace
}  // namespace vantor
