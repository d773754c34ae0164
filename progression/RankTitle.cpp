/*
 * Maps the position text of a ranking row to a title and a colour. The title goes by the parsed
 * number and the position's own colour by the exact text, so "01" gets the title of first place
 * but no position colour.
 */
#include "progression/RankTitle.h"

#include <charconv>

namespace vantor {
namespace {

std::optional<int> positionOf(const std::string& text) {
    if (text.empty()) return 0;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both checks are needed: from_chars stops at the first character it cannot use, so "3rd"
    // gives 3 without an error and is caught by the end test.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<RankTitle> rankTitleOf(const std::string& text) {
    std::optional<int> position = positionOf(text);
    if (!position || *position < 0) return std::nullopt;
    const int p = *position;
    if (p == 0) return RankTitle{"Trainee", "연습생", TitleColour::White};
    if (p == 1) return RankTitle{"Vantor", "반토르", TitleColour::Yellow};
    if (p == 2) return RankTitle{"Master", "반토르마스터", TitleColour::Green};
    if (p == 3) return RankTitle{"Expert", "최고소환사", TitleColour::Blue};
    // The cases run upwards, so each bound covers what is left: 4 to 10 here, 11 to 20 next, and
    // 21 onwards falls through to the last title.
    if (p <= 10) return RankTitle{"Proficient", "상급소환사", TitleColour::White};
    if (p <= 20) return RankTitle{"Competent", "중급소환사", TitleColour::White};
    return RankTitle{"Beginner", "하급소환사", TitleColour::White};
}

std::optional<TitleColour> positionColour(const std::string& text) {
    if (text == "1") return TitleColour::Yellow;
    if (text == "2") return TitleColour::Green;
    if (text == "3") return TitleColour::Blue;
    return std::nullopt;
}

}  // namespace vantor
