// The replay decoder under arbitrary bytes: it never crashes or reads past its input, a replay
// it reads comes back the same through its encoding, and the rules play any replay it reads to
// a verdict without overflow or a crash.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rules/ReplayCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantor::rules;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const DecodedReplay decoded = decodeReplay(bytes);
    if (!decoded.replay) {
        if (decoded.error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    // Numbers may come in longer forms than the encoder writes: compare the values.
    const DecodedReplay again = decodeReplay(encodeReplay(*decoded.replay));
    if (!again.replay || !(*again.replay == *decoded.replay)) std::abort();
    const ReplayVerdict verdict = playReplay(*decoded.replay);
    if (verdict.check != ReplayCheck::Passed && verdict.message.empty()) std::abort();
    return 0;
}
