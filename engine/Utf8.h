#pragma once
// The little UTF-8 the text input field needs: stepping over whole characters, counting them,
// and cleaning text that arrives from outside (typed, composed, pasted) before it is stored.

#include <cstddef>
#include <string>
#include <string_view>

namespace vantor::utf8 {

// The byte offset of the character after / before the one at `at` (clamped to the text).
std::size_t nextBoundary(std::string_view text, std::size_t at);
std::size_t previousBoundary(std::string_view text, std::size_t at);
// Characters (code points) in well-formed text.
std::size_t length(std::string_view text);
// The first `count` characters.
std::string_view prefix(std::string_view text, std::size_t count);
// Well-formed UTF-8 without control characters: malformed bytes and controls (line breaks,
// tabs, escapes) are dropped, so a paste of several lines becomes one line.
std::string cleanLine(std::string_view text);

}  // namespace vantor::utf8
