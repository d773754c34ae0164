/*
 * Checks a chosen display name and derives the key under which names are compared.
 * displayNameProblem looks at the raw UTF-8 and returns the first problem it meets;
 * foldedDisplayName does not repeat those checks, it only normalises. Both treat default-ignorable
 * characters as drawing nothing, one when it looks for something visible, the other when it drops
 * them.
 */
#include "server/DisplayName.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <stdexcept>

namespace vantor::backend {

namespace {

constexpr std::size_t kMinCharacters = 3;
constexpr std::size_t kMaxCharacters = 25;

bool isControl(UChar32 c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

// Spaces, and characters that draw nothing (zero-width spaces, fillers, joiners).
bool isInvisible(UChar32 c) {
    return u_isUWhiteSpace(c) || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// ICU owns the returned instance, so it must not be deleted.
const icu::Normalizer2& compatibilityCaseFolding() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* instance = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU normalizer unavailable");
    return *instance;
}

}  // namespace

std::optional<std::string> displayNameProblem(const std::string& name) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
    const auto length = static_cast<int32_t>(name.size());
    std::size_t characters = 0;
    bool visible = false;
    for (int32_t offset = 0; offset < length;) {
        UChar32 c = 0;
        // U8_NEXT moves offset past the character it read and sets c negative on an ill-formed
        // sequence, so the loop needs no step of its own.
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) return "Display name is not valid UTF-8.";
        if (isControl(c)) return "Display name may not contain control characters.";
        if (u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL))
            return "Display name may not contain bidirectional control characters.";
        if (!isInvisible(c)) visible = true;
        // Counts code points, not bytes: "é" typed as one code point counts 1, as e plus a
        // combining accent 2.
        ++characters;
    }
    if (characters < kMinCharacters || characters > kMaxCharacters)
        return "Display name must be between 3 and 25 characters.";
    if (!visible) return "Display name must contain a visible character.";
    return std::nullopt;
}

std::string foldedDisplayName(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text =
        compatibilityCaseFolding().normalize(icu::UnicodeString::fromUTF8(name), status);
    if (U_FAILURE(status)) throw std::runtime_error("cannot fold display name");
    // NFKC makes the other spaces (no-break, ideographic, en...) U+0020 already; any left
    // that it keeps are collapsed too, so no space of any kind tells two names apart.
    icu::UnicodeString key;
    // A space is held back until a kept character follows it, which trims the end and merges runs:
    // "  Rune  Star " becomes "rune star".
    bool pendingSpace = false;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        // Skipped without touching pendingSpace, so two spaces with a zero-width character between
        // them still make one.
        if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) continue;
        if (u_isUWhiteSpace(c)) {
            // False while the key is empty, which drops leading spaces.
            pendingSpace = !key.isEmpty();
            continue;
        }
        if (pendingSpace) key.append(UChar32{' '});
        pendingSpace = false;
        key.append(c);
    }
    std::string folded;
    key.toUTF8String(folded);
    return folded;
}

}  // namespace vantor::backend
