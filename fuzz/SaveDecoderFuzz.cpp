// The save file's decoder under arbitrary bytes: the file's text (Base64, AES, the record's
// JSON) never crashes and says what is wrong, and a record that parses comes back the same
// through a save and a load.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/DataController.h"
#include "app/GameData.h"
#include "app/SaveText.h"
#include "app/Settings.h"

namespace {

const std::string& key() {
    static const std::string k = [] {
        vantor::Settings::install(vantor::Settings{});
        return vantor::DataController::KEY();
    }();
    return k;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantor;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // As the file's text: read, or damage told in words.
    const Decoded decoded = decodeSaveText(text, key());
    if (decoded.damage.empty() != decoded.parsed.valid) std::abort();
    // As the record's JSON (what decrypting gives): what parses survives a save and a load.
    const GameDataParse parsed = gameDataFromJson(text);
    if (!parsed.valid) return 0;
    const std::string saved = gameDataToJson(parsed.data);
    const Decoded again = decodeSaveText(DataController::AESEncrypt128(saved), key());
    if (!again.damage.empty() || !(again.parsed.data == parsed.data)) std::abort();
    return 0;
}
