#include "engine/Crypto.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vantor {
namespace {

std::string fromHex(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// NIST SP 800-38A, F.2.1 (CBC-AES128), first block.
const std::string kNistKey = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const std::string kNistIv = fromHex("000102030405060708090a0b0c0d0e0f");
const std::string kNistPlain = fromHex("6bc1bee22e409f96e93d7e117393172a");
const std::string kNistCipher = fromHex("7649abac8119b246cee98e9b12e9197d");

TEST(Aes128Cbc, MatchesTheNistVectorAndPadsAWholeBlockWithPkcs7) {
    std::string cipher = aes128CbcEncrypt(kNistPlain, kNistKey, kNistIv);
    ASSERT_EQ(cipher.size(), 32u);  // a block-sized input gains a full block of padding
    EXPECT_EQ(cipher.substr(0, 16), kNistCipher);
    EXPECT_EQ(aes128CbcDecrypt(cipher, kNistKey, kNistIv), kNistPlain);
}

TEST(Aes128Cbc, RoundTripsEveryLengthAroundABlock) {
    for (size_t length = 0; length <= 33; ++length) {
        std::string plain(length, 'r');
        std::string cipher = aes128CbcEncrypt(plain, kNistKey, kNistIv);
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16) << length;
        EXPECT_EQ(aes128CbcDecrypt(cipher, kNistKey, kNistIv), plain) << length;
    }
}

TEST(Aes128Cbc, RefusesCipherTextThatIsNotWholeBlocksOrPaddedWrongly) {
    std::string cipher = aes128CbcEncrypt(kNistPlain, kNistKey, kNistIv);
    EXPECT_EQ(aes128CbcDecrypt("", kNistKey, kNistIv), std::nullopt);
    EXPECT_EQ(aes128CbcDecrypt(cipher.substr(0, 31), kNistKey, kNistIv), std::nullopt);
    // The last block decrypts to sixteen 0x10 bytes; flipping the low bit of the byte above it
    // turns the final one into 0x11, a padding longer than a block.
    std::string tampered = cipher;
    tampered[15] = static_cast<char>(tampered[15] ^ 0x01);
    EXPECT_EQ(aes128CbcDecrypt(tampered, kNistKey, kNistIv), std::nullopt);
}

TEST(Aes128Cbc, InsistsOnSixteenByteKeyAndVector) {
    EXPECT_THROW(aes128CbcEncrypt("x", "short", kNistIv), std::invalid_argument);
    EXPECT_THROW(aes128CbcDecrypt(kNistCipher, kNistKey, kNistIv + "x"), std::invalid_argument);
}

TEST(Base64, EncodesAndDecodesTheRfc4648Vectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "+/8="},  // the two letters beyond the alphanumerics
    };
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(base64Encode(plain), text);
        EXPECT_EQ(base64Decode(text), plain) << text;
    }
}

TEST(Base64, NeverBreaksLongOutputIntoLines) {
    std::string text = base64Encode(std::string(1000, '\x5a'));
    EXPECT_EQ(text.size(), 1336u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(Base64, DecodingIsStrict) {
    const char* refused[] = {
        "Zg=",       // length not a multiple of four
        "Zm9v\n",    // a line break
        " Zm9v",     // leading white space
        "Zm 9",      // inner white space
        "Zm9-",      // URL-safe alphabet
        "Zm9_",      //
        "Z===",      // three padding characters
        "=Zg=",      // padding in front
        "Zg==Zg==",  // padding in the middle
        "Zm9v\x80",  // a non-ASCII byte
    };
    for (const char* text : refused)
        EXPECT_EQ(base64Decode(text), std::nullopt) << text;
}

}  // namespace
}  // namespace vantor
