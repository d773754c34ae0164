#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) in plain C++, with nothing
// linked: the one implementation behind the browser build's engine/Crypto.h and the server's
// binary fields, so both read the same texts the same way.

#include <optional>
#include <string>
#include <string_view>

namespace vantor::encoding {

std::string base64Encode(std::string_view bytes);
// Strict: nullopt for any character outside the alphabet (whitespace included), a length that
// is not a multiple of four, or "=" anywhere but the last one or two places. Bits after the last
// byte are ignored, as the desktop's OpenSSL decoder ignores them.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace vantor::encoding
