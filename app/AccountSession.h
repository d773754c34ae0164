#pragma once
// What the shell asks of the signed-in account (online/LoginManager): on the way back from the
// background, whether the backend answers and the provider's sign-in still stands (else the
// login error shows); at quit, that the session's credentials are forgotten. The login sets
// `current` while its scene runs; it sits above the shell, so the shell reaches it through
// this, never by name.

#include <optional>

namespace vantor {

class AccountSession {
public:
    static inline AccountSession* current = nullptr;

    // Nothing while not known yet.
    virtual std::optional<bool> reachable() const = 0;
    virtual std::optional<bool> googleSignedIn() const = 0;
    virtual std::optional<bool> facebookSignedIn() const = 0;
    virtual void ForgetAllCredentials() = 0;

protected:
    ~AccountSession() = default;
};

}  // namespace vantor
