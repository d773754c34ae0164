// engine/Crypto.h in the browser build: the portable cipher and Base64 (OpenSSL would add more
// than a megabyte to the download), and the browser's cryptographic random source.

#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "encoding/Base64.h"
#include "engine/Crypto.h"
#include "engine/PortableCrypto.h"

namespace vantor {

std::string aes128CbcEncrypt(std::string_view plain, std::string_view key16,
                             std::string_view iv16) {
    return portable::aes128CbcEncrypt(plain, key16, iv16);
}

std::optional<std::string> aes128CbcDecrypt(std::string_view cipher, std::string_view key16,
                                            std::string_view iv16) {
    return portable::aes128CbcDecrypt(cipher, key16, iv16);
}

std::optional<std::string> aes128CbcDecryptUnpadded(std::string_view cipher, std::string_view key16,
                                                    std::string_view iv16) {
    return portable::aes128CbcDecryptUnpadded(cipher, key16, iv16);
}

std::string base64Encode(std::string_view bytes) {
    return encoding::base64Encode(bytes);
}

std::optional<std::string> base64Decode(std::string_view text) {
    return encoding::base64Decode(text);
}

// getentropy() is crypto.getRandomValues() in the browser; it gives 256 bytes a call at most.
std::string secureRandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t at = 0; at < count; at += 256) {
        const std::size_t n = std::min<std::size_t>(256, count - at);
        if (getentropy(bytes.data() + at, n) != 0)
            throw std::runtime_error("no cryptographic random bytes available");
    }
    return bytes;
}

}  // namespace vantor
