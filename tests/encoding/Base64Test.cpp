// The one plain Base64 (the browser build's and the server's) against the desktop's (OpenSSL):
// the same text for every length around the group, and the same refusals, so a save written by
// one build reads in the other and the server reads what either sends.

#include "encoding/Base64.h"
#include "engine/Crypto.h"

#include <gtest/gtest.h>

#include <random>

namespace vantor {
namespace {

std::string bytesOf(std::mt19937& random, size_t count) {
    std::string out(count, '\0');
    for (char& c : out)
        c = static_cast<char>(random() & 0xff);
    return out;
}

TEST(Base64, AgreesWithTheDesktopForEveryInput) {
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
