/*
 * Undoes the layers of a save text in turn: white space, Base64, AES, then JSON. Each layer that
 * fails ends the decoding with its own damage text, so the message names the first layer that
 * broke. Damage left empty is the sign of success.
 */
#include "app/SaveText.h"

#include "engine/Crypto.h"

namespace vantor {

namespace {

constexpr std::string_view kAsciiSpace = " \t\r\n\f\v";
constexpr std::string_view kBase64Letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
// Every record's JSON text begins so; its first cipher block decrypts to it under the right key.
constexpr std::string_view kRecordOpening = "{\n    \"music\": ";

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kAsciiSpace);
    if (first == std::string_view::npos) return {};
    // For "  ab " the first letter is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters are
    // kept.
    return text.substr(first, text.find_last_not_of(kAsciiSpace) - first + 1);
}

}  // namespace

Decoded decodeSaveText(std::string_view content, const std::string& key) {
    Decoded result;
    // An editor or a copy through a text tool may add white space around the one line.
    const std::string_view text = trimmed(content);
    if (text.empty()) {
        result.damage = content.empty() ? "is empty" : "is empty (white space only)";
        return result;
    }
    auto cipher = base64Decode(text);
    if (!cipher) {
        // Base64 comes in groups of four: 10 valid letters leave 2 over, which points to a cut,
        // while a foreign character means another kind of text.
        const bool base64Letters = text.find_first_not_of(kBase64Letters) == std::string::npos;
        result.damage = base64Letters && text.size() % 4 != 0 ? "is truncated (Base64 cut short)"
                                                              : "is not Base64 text";
        return result;
    }
    if (cipher->size() % 16 != 0) {
        result.damage = "is truncated (cipher text not a whole number of blocks)";
        return result;
    }
    auto json = aes128CbcDecrypt(*cipher, key, key);
    if (!json) {
        // A lost tail and a wrong key both spoil the padding. In CBC the first block does not
        // depend on later ones, so its opening text still shows whether the key fits.
        auto blocks = aes128CbcDecryptUnpadded(*cipher, key, key);
        const bool ourKey = blocks && blocks->starts_with(kRecordOpening.substr(0, 16));
        result.damage = ourKey ? "is truncated (it decrypts, but its end is missing)"
                               : "does not decrypt under this PASSWORD";
        return result;
    }
    result.parsed = gameDataFromJson(*json);
    if (!result.parsed.valid) {
        result.damage = result.parsed.endsEarly ? "is truncated (its JSON text ends early)"
                                                : "decrypts to " + result.parsed.error;
    }
    return result;
}

}  // namespace vantor
