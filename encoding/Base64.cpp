/*
 * Converts between bytes and Base64 text by gathering each group of three bytes or four characters
 * into one 24-bit integer and reading it back from the high end. letterValue is the inverse of
 * kAlphabet, so the two must change together.
 */
#include "encoding/Base64.h"

#include <algorithm>
#include <cstdint>

namespace vantor::encoding {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int letterValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve(4 * ((bytes.size() + 2) / 3));
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 3; ++i)
            v = (v << 8) | (i < n ? static_cast<std::uint8_t>(bytes[at + i]) : 0);
        // n input bytes need n + 1 letters, and "=" fills the other places: "Ma" gives v =
        // 0x4D6100 and comes out as "TWE=".
        for (std::size_t i = 0; i < 4; ++i)
            out.push_back(i <= n ? kAlphabet[(v >> (18 - 6 * i)) & 63] : '=');
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    // Empty text passes this check and decodes to an empty string, not nullopt.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        std::size_t padding = 0;
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const char c = text[at + i];
            if (c == '=') {
                // Only the last one or two places of the last group, and nothing after them.
                if (!last || i < 2) return std::nullopt;
                ++padding;
                // Shifting for padding too keeps the group's first byte at bits 16 to 23, where
                // the loop below expects it.
                v <<= 6;
                continue;
            }
            if (padding) return std::nullopt;
            const int value = letterValue(c);
            if (value < 0) return std::nullopt;
            v = (v << 6) | static_cast<std::uint32_t>(value);
        }
        // Each "=" takes one byte off the group, so "TWE=" yields two.
        for (std::size_t i = 0; i < 3 - padding; ++i)
            out.push_back(static_cast<char>((v >> (16 - 8 * i)) & 0xff));
    }
    return out;
}

}  // namespace vantor::encoding
