/*
 * Classifies a backend error and picks the next registration step from it. The functions keep no
 * state: the caller counts the drawn numbers and remembers whether the current one was sent
 * before.
 */
#include "online/GuestRegistration.h"

#include "online/BackendError.h"

namespace vantor::guests {

Answer answerOf(const BackendError& error) {
    // Checked first: without an HTTP status there is no answer to judge.
    if (error.httpCode == 0) return Answer::NoReply;
    if (error.error == "EmailAddressNotAvailable" || error.error == "UsernameNotAvailable")
        return Answer::NumberTaken;
    return Answer::Refused;
}

namespace {

Next drawAgainOrGiveUp(int numbersDrawn) {
    // The current number is included, so 4 allows a fifth draw and 5 gives up.
    return numbersDrawn < kMostNumbers ? Next::DrawAgain : Next::GiveUp;
}

}  // namespace

Next afterRegistration(Answer answer, int numbersDrawn, bool sentBefore) {
    switch (answer) {
        case Answer::Accepted:
            return Next::Keep;
        case Answer::NumberTaken:
            return sentBefore ? Next::CheckOwn : drawAgainOrGiveUp(numbersDrawn);
        case Answer::NoReply:
            return Next::RetrySame;
        case Answer::Refused:
            return Next::GiveUp;
    }
    return Next::GiveUp;
}

Next afterOwnCheck(Answer login, int numbersDrawn) {
    switch (login) {
        case Answer::Accepted:
            return Next::Keep;
        case Answer::NoReply:
            return Next::RetrySame;
        case Answer::NumberTaken:
        // Either way the account is not ours, so this number is abandoned.
        case Answer::Refused:
            return drawAgainOrGiveUp(numbersDrawn);
    }
    return Next::GiveUp;
}

}  // namespace vantor::guests
