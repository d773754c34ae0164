#pragma once
// Standard Base64 (RFC 4648 alphabet with "=" padding), as the game sends binary fields.

#include <optional>
#include <string>
#include <string_view>

namespace vantor::backend {

std::string base64Encode(std::string_view bytes);
// nullopt for text that is not Base64 in that form.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace vantor::backend
