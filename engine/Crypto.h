#pragma once
// The cipher of the save file and its text armour: AES-128-CBC with PKCS #7 padding, and
// standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks). Declared here with plain
// types so game code never sees the library that implements them (platform/OpensslCrypto.cpp).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// key16 and iv16 must be exactly 16 bytes each (std::invalid_argument otherwise).
std::string aes128CbcEncrypt(std::string_view plain, std::string_view key16, std::string_view iv16);
// nullopt when the input is not a whole number of blocks or its padding is wrong.
std::optional<std::string> aes128CbcDecrypt(std::string_view cipher, std::string_view key16,
                                            std::string_view iv16);
// The blocks decrypted as they are, padding kept: what a damaged file decrypts to, so its
// first block can tell a file cut short from one under another key.
std::optional<std::string> aes128CbcDecryptUnpadded(std::string_view cipher, std::string_view key16,
                                                    std::string_view iv16);

std::string base64Encode(std::string_view bytes);
// Strict: nullopt for any character outside the alphabet (whitespace included), a length that
// is not a multiple of four, or "=" anywhere but the last one or two places.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace vantor

namespace vantor {

// `count` bytes from the operating system's cryptographic random source; throws
// std::runtime_error when it cannot give them (nothing secret is made from a weaker source).
std::string secureRandomBytes(std::size_t count);

}  // namespace vantor
