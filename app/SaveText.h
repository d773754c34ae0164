#pragma once
// The save file's text read back into the record: one line of Base64 over the record's JSON
// encrypted with AES-128-CBC, white space around it forgiven. Pure, so the damage a file can
// carry is told in words and the decoder can be fuzzed without a file.

#include <string>
#include <string_view>

#include "app/GameData.h"

namespace vantor {

struct Decoded {
    GameDataParse parsed;
    std::string damage;  // empty when the record was read
};

// Reads the record out of the file's text under `key`, or says what is wrong with the file in
// words for the log: a file that is empty or cut short is told apart from one written under
// another key.
Decoded decodeSaveText(std::string_view content, const std::string& key);

}  // namespace vantor
