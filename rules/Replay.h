#pragma once
// A recorded game: its selection, its seed and its inputs with their times on the game clock,
// in a compact binary form that the server plays again to verify a ranked score and that the
// ranking panel plays back.
//
// The form: one byte of rules version, the selection and the seed, the claimed score and end
// time, then the inputs, and last the CRC-32 of all that (four bytes, least significant
// first), so that a replay changed on its way, by as little as one byte, is refused rather
// than played (a change of an input's time alone could play to the same game). Numbers are
// unsigned LEB128 varints; an input is one varint holding its time after the previous input
// (milliseconds) shifted left by three, and its kind in the low three bits. A move every second
// or so takes two bytes: a 300-move game is about 620. Kind 6, a cast, is followed by one varint:
// the skill less one in its low three bits, the count of cells in the next two, then each cell
// in four bits (x + 4y). Kind 7 is followed by a varint naming the input: 0 a picker closed
// without a choice, 1 the help video watched, 2 its deletion turned down, 3 a tutorial page
// closed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/BoardModel.h"
#include "rules/Casts.h"
#include "rules/GameState.h"

namespace vantor::rules {

// Raised whenever a change of the rules would play a recorded game differently: a replay of
// another version is refused rather than judged by rules it was not played under.
constexpr int kRulesVersion = 4;  // 3: the obstacles are played by the rules; 4: the casts

// Bounds of what a decoder accepts: a ten-minute game of swipes every 50 ms is 12,000 inputs.
constexpr std::size_t kMaxReplayInputs = 20000;
constexpr std::size_t kMaxReplayBytes = 4 * kMaxReplayInputs + 68;
// No game clock beyond a day: far below where the rules' sums of times could overflow.
constexpr int kMaxReplayClockMs = 24 * 60 * 60 * 1000;

// The moves first, in Direction's order; then the clocks' stop, the skills (rules/Casts.h) and
// the tutorial's inputs (rules/Tutorial.h).
enum class InputKind : std::uint8_t {
    Up,
    Down,
    Left,
    Right,
    Pause,
    Resume,
    Cast,                 // rules::cast of `skill` on `target`
    CancelCast,           // rules::cancelCast
    WatchHelpVideo,       // rules::watchHelpVideo
    DeclineHelpDeletion,  // rules::declineHelpDeletion
    ClosePage,            // rules::closePage
};

struct ReplayInput {
    InputKind kind = InputKind::Up;
    int atMs = 0;   // the game clock
    int skill = 0;  // a cast's skill, 1 to 8
    CastTarget target;

    ReplayInput() = default;
    ReplayInput(InputKind kind_, int atMs_, int skill_ = 0, CastTarget target_ = {})
        : kind(kind_), atMs(atMs_), skill(skill_), target(target_) {}
    static ReplayInput cast(int skill, CastTarget target, int atMs) {
        return {InputKind::Cast, atMs, skill, target};
    }
    bool operator==(const ReplayInput&) const = default;
};

struct Replay {
    int rulesVersion = kRulesVersion;
    Selection selection;
    std::uint32_t seed = 0;
    int claimedScore = 0;  // the score the player saw at the end
    int endMs = 0;         // the game clock when it ended (the last tick)
    std::vector<ReplayInput> inputs;
    bool operator==(const Replay&) const = default;
};

std::string encodeReplay(const Replay& replay);
// The CRC-32 (IEEE) that ends a replay, of the bytes before it.
std::uint32_t replayChecksum(std::string_view body);

struct DecodedReplay {
    std::optional<Replay> replay;
    std::string error;  // why not, when replay is empty
};
// Never throws and never reads past `bytes`: any byte string gives a replay or an error.
DecodedReplay decodeReplay(std::string_view bytes);

std::optional<Direction> directionOf(InputKind kind);
InputKind inputOf(Direction direction);

}  // namespace vantor::rules
