#pragma once
// The backend e-mail, password and user name of each kind of account, and the guest's secret.
//
// A guest's e-mail and user name are made from a nine-digit guest number; the password is a
// random secret (not derivable from the number, which anyone can learn from a taken user
// name) followed by the deployment's guest suffix, and is kept in the record. A linked
// account's credentials are derived from the provider's user id every time, so the same
// provider account reaches the same backend account on any device.

#include <cstddef>
#include <functional>
#include <string>

namespace vantor {

struct Settings;

struct BackendCredentials {
    std::string email;
    std::string password;
    std::string username;  // used when registering
};

// Kinds of account, LoginManager.login and GameData.login.
enum LoginKind { kNoLogin = 0, kGuestLogin = 1, kGoogleLogin = 2, kFacebookLogin = 3 };

constexpr int kGuestNumberMin = 100000000;  // nine digits
constexpr int kGuestNumberEnd = 999999999;  // exclusive
constexpr std::size_t kGuestSecretLength = 24;

BackendCredentials guestCredentials(int guestNumber, const std::string& secret,
                                    const Settings& settings);
// G is the Google Play Games user id, N its user name: the affix goes before the id.
BackendCredentials googleCredentials(const std::string& userId, const std::string& userName,
                                     const Settings& settings);
// F is the Facebook user id: the affix goes after the id.
BackendCredentials facebookCredentials(const std::string& userId, const Settings& settings);

// kGuestSecretLength letters and digits, uniformly drawn from `randomBytes`, a source of
// cryptographic random bytes (secureRandomBytes in the game, a fixed one in tests).
std::string guestSecret(const std::function<std::string(std::size_t)>& randomBytes);

}  // namespace vantor
