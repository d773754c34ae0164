/*
 * Builds the e-mail, password and user name the backend is given by joining an id, number or
 * secret with affixes from the settings, and draws a guest's secret from a random source the
 * caller passes in.
 */
#include "online/LoginCredentials.h"

#include "app/Settings.h"

namespace vantor {

BackendCredentials guestCredentials(int guestNumber, const std::string& secret,
                                    const Settings& settings) {
    const std::string number = std::to_string(guestNumber);
    return {number + settings.GuestEmailSuffix, secret + settings.GuestPasswordSuffix, number};
}

BackendCredentials googleCredentials(const std::string& userId, const std::string& userName,
                                     const Settings& settings) {
    return {userId + settings.LinkedEmailSuffix, settings.LinkedPasswordAffix + userId,
            userName + settings.LinkedUserNameSuffix};
}

BackendCredentials facebookCredentials(const std::string& userId, const Settings& settings) {
    return {userId + settings.LinkedEmailSuffix, userId + settings.LinkedPasswordAffix,
            userId + settings.LinkedUserNameSuffix};
}

std::string guestSecret(const std::function<std::string(std::size_t)>& randomBytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned kSize = sizeof kAlphabet - 1;  // 62
    // 256 % 62 is 8, so bytes 248 to 255 are dropped. Kept, they would map to A to H, which would
    // then each come from five byte values instead of four.
    constexpr unsigned kFair = 256 - 256 % kSize;     // 248: no bias towards early letters
    std::string secret;
    // Dropped bytes can leave a batch short, so further batches are drawn until 24 characters are
    // there.
    while (secret.size() < kGuestSecretLength) {
        for (unsigned char byte : randomBytes(kGuestSecretLength)) {
            if (byte >= kFair || secret.size() == kGuestSecretLength) continue;
            secret += kAlphabet[byte % kSize];
        }
    }
    return secret;
}

}  // namespace vantor
