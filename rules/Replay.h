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
// or so takes two bytes: a 300-move game is about 620.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/BoardModel.h"
#include "rules/GameState.h"

namespace vantor::rules {

// Raised whenever a change of the rules would play a recorded game differently: a replay of
// another version is refused rather than judged by rules it was not played under.
constexpr int kRulesVersion = 3;  // 3: the obstacles are played by the rules

// Bounds of what a decoder accepts: a ten-minute game of swipes every 50 ms is 12,000 inputs.
constexpr std::size_t kMaxReplayInputs = 20000;
constexpr std::size_t kMaxReplayBytes = 4 * kMaxReplayInputs + 68;
// No game clock beyond a day: far below where the rules' sums of times could overflow.
constexpr int kMaxReplayClockMs = 24 * 60 * 60 * 1000;

// The moves first, in Direction's order.
enum class InputKind : std::uint8_t { Up, Down, Left, Right, Pause, Resume };

struct ReplayInput {
    InputKind kind = InputKind::Up;
    int atMs = 0;  // the game clock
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
