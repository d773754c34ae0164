#include "online/NameRefusal.h"

#include "engine/Utf8.h"
#include "online/BackendError.h"

namespace vantor {
namespace {

// The server's bounds (3 to 25 characters), counted as it counts them: code points.
constexpr std::size_t kShortest = 3;
constexpr std::size_t kLongest = 25;

}  // namespace

std::string nameRefusalKey(const BackendError& error, const std::string& typedName) {
    if (error.error == "NameNotAvailable") return "login_nick_taken";
    if (error.httpCode == 0) return "login_nick_offline";
    if (error.error != "InvalidParams" || !error.errorDetails.contains("DisplayName"))
        return "login_nick_error_body";
    // The server says which rule the name broke; the length is told from the name itself,
    // which says which end of the bound it missed.
    const std::size_t length = utf8::length(typedName);
    if (length == 0) return "login_nick_empty";
    if (length < kShortest) return "login_nick_short";
    if (length > kLongest) return "login_nick_long";
    return "login_nick_chars";
}

}  // namespace vantor
