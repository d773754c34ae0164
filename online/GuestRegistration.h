#pragma once
// How a guest registration goes on after the backend answered it (or did not). The guest
// number is drawn at random, so on a shared server it may be taken: the game then draws
// another, a few times, before it gives up. A registration that got no reply may have created
// the account all the same, so the same number (and secret) is tried again; if the backend then
// says it is taken, a login with those credentials tells whether it is this device's own.

#include <string>

namespace vantor {

struct BackendError;

namespace guests {

// Numbers drawn for one registration before the error panel shows.
constexpr int kMostNumbers = 5;

enum class Answer {
    Accepted,     // registered; for the check of CheckOwn, logged in
    NumberTaken,  // EmailAddressNotAvailable or UsernameNotAvailable
    NoReply,      // nothing came back: the account may or may not exist
    Refused,      // any other error: nothing was created
};

Answer answerOf(const BackendError& error);

enum class Next {
    Keep,       // the account is made: keep its credentials
    DrawAgain,  // another number, at once
    CheckOwn,   // log in with the same credentials: the account may be ours
    RetrySame,  // show the error; the next try sends the same number
    GiveUp,     // show the error; the next try starts with a new number
};

// `numbersDrawn`: numbers tried for this registration, the current one included; `sentBefore`:
// the current number was sent before without a reply.
Next afterRegistration(Answer answer, int numbersDrawn, bool sentBefore);
// After the login of CheckOwn: a success is our account; a refusal means someone else's.
Next afterOwnCheck(Answer login, int numbersDrawn);

}  // namespace guests
}  // namespace vantor
