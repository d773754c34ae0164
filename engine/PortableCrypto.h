#pragma once
// AES-128-CBC with PKCS #7 padding in plain C++, for the browser build, where OpenSSL would
// cost more than a megabyte. The same bytes as engine/Crypto.h's desktop implementation for
// every input (the suite compares the two); the browser's Crypto.h functions forward here, and
// its Base64 to encoding/Base64.h.

#include <optional>
#include <string>
#include <string_view>

namespace vantor::portable {

std::string aes128CbcEncrypt(std::string_view plain, std::string_view key16, std::string_view iv16);
std::optional<std::string> aes128CbcDecrypt(std::string_view cipher, std::string_view key16,
                                            std::string_view iv16);
std::optional<std::string> aes128CbcDecryptUnpadded(std::string_view cipher, std::string_view key16,
                                                    std::string_view iv16);

}  // namespace vantor::portable
