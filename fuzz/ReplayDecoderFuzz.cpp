// The replay decoder under arbitrary bytes: it never crashes or reads past its input, a replay
// it reads comes back the same through its encoding, and the rules play any replay it reads to
// a verdict without overflow or a crash.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "rules/ReplayCheck.h"

namespace {

void check(std::string_view bytes) {
    using namespace vantor::rules;
    const DecodedReplay decoded = decodeReplay(bytes);
    if (!decoded.replay) {
        if (decoded.error.empty()) std::abort();  // a refusal always says why
        return;
    }
    // Numbers may come in longer forms than the encoder writes: compare the values.
    const DecodedReplay again = decodeReplay(encodeReplay(*decoded.replay));
    if (!again.replay || !(*again.replay == *decoded.replay)) std::abort();
    const ReplayVerdict verdict = playReplay(*decoded.replay);
    if (verdict.check != ReplayCheck::Passed && verdict.message.empty()) std::abort();
}

}  // namespace

// The bytes as they come (nearly all refused by the checksum), and the same bytes sealed with a
// checksum that fits, so that every mutation also reaches the reader and the rules.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    std::string sealed(bytes);
    const std::uint32_t crc = vantor::rules::replayChecksum(sealed);
    for (int i = 0; i < 4; ++i)
        sealed.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
    check(sealed);
    return 0;
}
