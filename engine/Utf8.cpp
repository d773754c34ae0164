/*
 * Steps over, counts and cleans UTF-8 text. The boundary functions only look for continuation
 * bytes and do not validate, and length() and prefix() are built on nextBoundary(). cleanLine() is
 * the strict one: it decodes each sequence through sequenceAt() and keeps only what passes, so
 * outside text should go through it first.
 */
#include "engine/Utf8.h"

namespace vantor::utf8 {
namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed sequence at `at` and its code point, or 0 when malformed.
std::size_t sequenceAt(std::string_view text, std::size_t at, char32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t size = 0;
    char32_t value = 0;
    // The least value that needs this many bytes. C0 AF decodes to 0x2F, below 0x80, and is
    // therefore refused as overlong.
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        size = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        size = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        size = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        // A continuation byte without a lead, or F8 and above, cannot start a character.
        return 0;
    }
    if (at + size > text.size()) return 0;
    for (std::size_t i = 1; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(c)) return 0;
        // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return size;
}

}  // namespace

// Moves at least one byte unless already at the end, which is what lets the loop in length()
// finish.
std::size_t nextBoundary(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && isContinuation(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// From the middle of a character this goes to that character's own start.
std::size_t previousBoundary(std::string_view text, std::size_t at) {
    if (at > text.size()) at = text.size();
    if (at == 0) return 0;
    --at;
    while (at > 0 && isContinuation(static_cast<unsigned char>(text[at])))
        --at;
    return at;
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at = nextBoundary(text, at))
        ++count;
    return count;
}

// The result is a view into `text`, valid only as long as its bytes are.
std::string_view prefix(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count && at < text.size(); ++i)
        at = nextBoundary(text, at);
    return text.substr(0, at);
}

std::string cleanLine(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        const std::size_t size = sequenceAt(text, at, codePoint);
        if (size == 0) {
            // Drops one byte and tries again at the next, so E2 41 still yields the A.
            ++at;
            continue;
        }
        const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
        if (!control) clean.append(text.substr(at, size));
        at += size;
    }
    return clean;
}

}  // namespace vantor::utf8
