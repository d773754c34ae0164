/*
 * Turns a recorded game into bytes and back. encodeReplay writes the fields in a fixed order as
 * varints and ends with a checksum over them; decodeReplay checks size and checksum, then reads
 * the fields in that same order through Reader, which keeps the first error so that several reads
 * can follow one another unchecked. The two must change together, as must castCode and
 * Reader::cast, and both sides rest on the numbering of InputKind.
 */
#include "rules/Replay.h"

#include <algorithm>
#include <limits>

namespace vantor::rules {
namespace {

constexpr int kKindBits = 3;
// The kinds as written: the first seven as they are, every later one as kOtherKind and a
// varint counted from it.
constexpr std::uint8_t kOtherKind = 7;
constexpr std::uint8_t kLastKind = static_cast<std::uint8_t>(InputKind::ClosePage);
// A cast's varint: the skill less one, the count of cells, two cells of four bits.
constexpr int kSkillBits = 3;
constexpr int kCountBits = 2;
constexpr int kCellBits = 4;
constexpr int kMaxSkill = 1 << kSkillBits;

// Packs a cast from the low bits up. Skill 3 on cells (1,2) and (3,0) gives 2, plus 2 << 3, plus 9
// << 5, plus 3 << 9, which is 1842. Nothing is masked, so the skill must be 1 to 8 and the count
// at most two.
std::uint64_t castCode(const ReplayInput& input) {
    std::uint64_t code = static_cast<std::uint64_t>(input.skill - 1) |
                         static_cast<std::uint64_t>(input.target.count) << kSkillBits;
    for (int i = 0; i < input.target.count; ++i) {
        const CellPos cell = input.target.cells[static_cast<std::size_t>(i)];
        code |= static_cast<std::uint64_t>(cell.x + BoardModel::kSize * cell.y)
                << (kSkillBits + kCountBits + kCellBits * i);
    }
    return code;
}

// Seven bits a byte, lowest first, with the high bit set on every byte but the last: 300 becomes
// 0xac 0x02, and 0 still takes one byte.
void putVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Reads from a byte string, remembering the first problem; every read after one gives 0.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::uint64_t varint(const char* what) {
        std::uint64_t value = 0;
        // Ten bytes at most, enough for any 64-bit value; if the tenth still says that more
        // follow, the number is overlong.
        for (int shift = 0; shift < 64; shift += 7) {
            if (!error_.empty()) return 0;
            if (at_ >= bytes_.size()) return fail(std::string("truncated at ") + what);
            const auto byte = static_cast<std::uint8_t>(bytes_[at_++]);
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) return value;
        }
        return fail(std::string("overlong number at ") + what);
    }
    // The bound is checked on the full 64 bits, before the narrowing could make a huge number look
    // small.
    int boundedInt(const char* what, std::uint64_t max) {
        const std::uint64_t value = varint(what);
        if (value > max) return static_cast<int>(fail(std::string(what) + " out of range"));
        return static_cast<int>(value);
    }
    // A cast's skill and cells; false (with the error kept) when they are not a cast's.
    bool cast(ReplayInput& input) {
        const std::uint64_t code = varint("cast");
        if (!error_.empty()) return false;
        const auto count = static_cast<int>((code >> kSkillBits) & ((1u << kCountBits) - 1));
        // Nothing beyond the cells the cast names, so that each cast has one form.
        const int used = kSkillBits + kCountBits + kCellBits * count;
        // One cell uses 9 bits, so anything set from the tenth bit up is refused; a count of 3
        // fits its two bits but is no cast.
        if (count > 2 || (code >> used) != 0) {
            fail("cast out of range");
            return false;
        }
        input.skill = static_cast<int>(code & (kMaxSkill - 1)) + 1;
        input.target.count = count;
        for (int i = 0; i < count; ++i) {
            const auto cell = static_cast<int>((code >> (kSkillBits + kCountBits + kCellBits * i)) &
                                               ((1u << kCellBits) - 1));
            input.target.cells[static_cast<std::size_t>(i)] = {cell % BoardModel::kSize,
                                                               cell / BoardModel::kSize};
        }
        return true;
    }
    std::uint64_t fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return 0;
    }
    bool atEnd() const { return at_ == bytes_.size(); }
    const std::string& error() const { return error_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::string error_;
};

constexpr std::uint64_t kMaxInt = std::numeric_limits<int>::max();
constexpr std::size_t kChecksumBytes = 4;

}  // namespace

// The four moves are numbered as Direction is.
std::optional<Direction> directionOf(InputKind kind) {
    // Holds only while the four moves come first in InputKind: whatever comes after Right is no
    // move.
    if (kind > InputKind::Right) return std::nullopt;
    return static_cast<Direction>(kind);
}

InputKind inputOf(Direction direction) {
    return static_cast<InputKind>(direction);
}

std::uint32_t replayChecksum(std::string_view body) {
    std::uint32_t crc = 0xffffffffu;
    for (const char c : body) {
        crc ^= static_cast<std::uint8_t>(c);
        // One bit at a time: the factor in brackets is all ones when the low bit is set and zero
        // otherwise, so the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string encodeReplay(const Replay& replay) {
    std::string out;
    out.reserve(16 + 2 * replay.inputs.size());
    putVarint(out, static_cast<std::uint64_t>(replay.rulesVersion));
    // Going through 32 bits keeps a negative number from growing to ten bytes; it comes out above
    // the bound the decoder sets for the field, and is refused there.
    putVarint(out, static_cast<std::uint32_t>(replay.selection.mission));
    putVarint(out, static_cast<std::uint32_t>(replay.selection.level));
    putVarint(out, static_cast<std::uint32_t>(replay.selection.scoreselect));
    putVarint(out, replay.seed);
    putVarint(out, static_cast<std::uint32_t>(replay.claimedScore));
    putVarint(out, static_cast<std::uint32_t>(replay.endMs));
    putVarint(out, replay.inputs.size());
    int previous = 0;
    for (const ReplayInput& input : replay.inputs) {
        const auto gap =
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(input.atMs - previous));
        const auto kind = static_cast<std::uint8_t>(input.kind);
        // A move Left after 1000 ms is 1000 << 3 | 2 = 8002, two bytes; gaps up to 2047 ms stay
        // within two.
        putVarint(out, (gap << kKindBits) | std::min(kind, kOtherKind));
        if (input.kind == InputKind::Cast) putVarint(out, castCode(input));
        if (kind >= kOtherKind) putVarint(out, kind - kOtherKind);
        previous = input.atMs;
    }
    const std::uint32_t crc = replayChecksum(out);
    for (std::size_t i = 0; i < kChecksumBytes; ++i)
        out.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
    return out;
}

DecodedReplay decodeReplay(std::string_view bytes) {
    if (bytes.size() > kMaxReplayBytes) return {std::nullopt, "replay too large"};
    if (bytes.size() < kChecksumBytes) return {std::nullopt, "truncated before its checksum"};
    const std::string_view body = bytes.substr(0, bytes.size() - kChecksumBytes);
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < kChecksumBytes; ++i)
        crc |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[body.size() + i]))
               << (8 * i);
    if (crc != replayChecksum(body))
        return {std::nullopt, "checksum mismatch: the replay was changed"};
    Reader in(body);
    Replay replay;
    replay.rulesVersion = in.boundedInt("rules version", kMaxInt);
    // A failed read gives 0, so the error is looked at first; otherwise a truncated replay would
    // be reported as version 0.
    if (in.error().empty() && replay.rulesVersion != kRulesVersion)
        return {std::nullopt, "rules version " + std::to_string(replay.rulesVersion) +
                                  " is not this server's " + std::to_string(kRulesVersion)};
    replay.selection.mission = in.boundedInt("mission", 1000);
    replay.selection.level = in.boundedInt("level", 1000);
    replay.selection.scoreselect = in.boundedInt("score goal", 3);
    // Seeds above the int maximum turn negative in boundedInt and come back whole through this
    // cast.
    replay.seed = static_cast<std::uint32_t>(in.boundedInt("seed", 0xffffffffu));
    replay.claimedScore = in.boundedInt("score", kMaxInt);
    replay.endMs = in.boundedInt("end time", kMaxReplayClockMs);
    const std::uint64_t count = in.varint("input count");
    // Bounds the reserve below, since a short replay could claim any count.
    if (count > kMaxReplayInputs) return {std::nullopt, "too many inputs"};
    replay.inputs.reserve(static_cast<std::size_t>(count));
    std::uint64_t clock = 0;
    for (std::uint64_t i = 0; i < count && in.error().empty(); ++i) {
        const std::uint64_t packed = in.varint("input");
        std::uint64_t kind = packed & ((1u << kKindBits) - 1);
        if (kind == kOtherKind) {
            const std::uint64_t other = in.varint("input kind");
            // Kinds 7 to 10 come as 0 to 3. A larger number becomes 11, refused below, without
            // being added, so that the sum can't wrap round to a known kind.
            kind = other > kLastKind - kOtherKind ? kLastKind + 1 : kind + other;
        }
        if (!in.error().empty()) break;
        if (kind > kLastKind) {
            in.fail("unknown input kind " + std::to_string(kind));
            break;
        }
        // `clock` is within its limit here and the gap is below 2^61, so the sum can't overflow
        // before it is checked.
        clock += packed >> kKindBits;
        if (clock > static_cast<std::uint64_t>(kMaxReplayClockMs)) {
            in.fail("input time out of range");
            break;
        }
        ReplayInput input{static_cast<InputKind>(kind), static_cast<int>(clock)};
        if (input.kind == InputKind::Cast && !in.cast(input)) break;
        replay.inputs.push_back(input);
    }
    if (in.error().empty() && !in.atEnd()) in.fail("bytes after the last input");
    if (!in.error().empty()) return {std::nullopt, in.error()};
    return {std::move(replay), {}};
}

}  // namespace vantor::rules
