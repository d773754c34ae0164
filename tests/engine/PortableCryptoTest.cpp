// The browser build's cipher and Base64 against the desktop's (OpenSSL): the same bytes both
// ways for every length around the block and the Base64 group, and the same refusals, so a save
// written by one build reads in the other. The browser build's Base64 (encoding/) is also the
// server's, which so reads what either build sends.

#include "encoding/Base64.h"
#include "engine/Crypto.h"
#include "engine/PortableCrypto.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace vantor {
namespace {

std::string bytesOf(std::mt19937& random, size_t count) {
    std::string out(count, '\0');
    for (char& c : out)
        c = static_cast<char>(random() & 0xff);
    return out;
}

TEST(PortableCrypto, EncryptsAndDecryptsAsTheDesktopCipherDoes) {
    std::mt19937 random(20);
    for (size_t length = 0; length <= 70; ++length) {
        const std::string key = bytesOf(random, 16), iv = bytesOf(random, 16);
        const std::string plain = bytesOf(random, length);
        const std::string cipher = aes128CbcEncrypt(plain, key, iv);
        EXPECT_EQ(portable::aes128CbcEncrypt(plain, key, iv), cipher) << length;
        EXPECT_EQ(portable::aes128CbcDecrypt(cipher, key, iv), plain) << length;
        EXPECT_EQ(portable::aes128CbcDecryptUnpadded(cipher, key, iv),
                  aes128CbcDecryptUnpadded(cipher, key, iv))
            << length;
        // Under another key the padding is wrong (almost always): both refuse, or both agree.
        const std::string other = bytesOf(random, 16);
        EXPECT_EQ(portable::aes128CbcDecrypt(cipher, other, iv),
                  aes128CbcDecrypt(cipher, other, iv))
            << length;
    }
}

TEST(PortableCrypto, RefusesWhatTheDesktopCipherRefuses) {
    const std::string key(16, 'k'), iv(16, 'i');
    const std::string cipher = aes128CbcEncrypt("a record", key, iv);
    for (const std::string& bad : {std::string(), cipher.substr(0, 15), cipher + "x"}) {
        EXPECT_EQ(portable::aes128CbcDecrypt(bad, key, iv), std::nullopt) << bad.size();
        EXPECT_EQ(portable::aes128CbcDecryptUnpadded(bad, key, iv), std::nullopt) << bad.size();
    }
    EXPECT_THROW(portable::aes128CbcEncrypt("x", "short", iv), std::invalid_argument);
    EXPECT_THROW(portable::aes128CbcDecrypt(cipher, key, "short"), std::invalid_argument);
}

TEST(PortableCrypto, Base64AgreesWithTheDesktopForEveryInput) {
    std::mt19937 random(64);
    for (size_t length = 0; length <= 40; ++length) {
        const std::string bytes = bytesOf(random, length);
        const std::string text = base64Encode(bytes);
        EXPECT_EQ(encoding::base64Encode(bytes), text) << length;
        EXPECT_EQ(encoding::base64Decode(text), bytes) << length;
    }
    for (const char* text : {"", "QQ==", "QUI=", "QUJD", "QR==", "Q===", "QQ=A", "QQ", "QQ==QUJD",
                             "QU JD", "QUJD\n", "QU-D", "====", "QUJD====", "Zm9vYmFy"}) {
        EXPECT_EQ(encoding::base64Decode(text), base64Decode(text)) << text;
    }
}

}  // namespace
}  // namespace vantor
