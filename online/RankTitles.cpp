/*
 * Maps a row's rank text to a position, and positions to titles and colours, by fixed rules
 * without any state.
 */
#include "online/RankTitles.h"

#include <charconv>

namespace vantor::rankings {

std::optional<RankTitle> rankTitle(int r) {
    if (r < 0) return std::nullopt;
    if (r == 0) return RankTitle{"Trainee", "연습생", TitleColour::White};
    if (r == 1) return RankTitle{"Vantor", "반토르", TitleColour::Yellow};
    if (r == 2) return RankTitle{"Master", "반토르마스터", TitleColour::Green};
    if (r == 3) return RankTitle{"Expert", "최고소환사", TitleColour::Blue};
    // The tests run upwards, so each needs only its upper bound: 7 stops here, 11 to 20 at the
    // next line, and 21 falls through.
    if (r <= 10) return RankTitle{"Proficient", "상급소환사", TitleColour::White};
    if (r <= 20) return RankTitle{"Competent", "중급소환사", TitleColour::White};
    return RankTitle{"Beginner", "하급소환사", TitleColour::White};
}

const char* titleText(const RankTitle& title, int lang) {
    return lang == 0 ? title.english : title.korean;
}

std::optional<int> positionOf(const std::string& rankText) {
    if (rankText.empty()) return 0;
    int value = 0;
    const char* end = rankText.data() + rankText.size();
    auto [at, error] = std::from_chars(rankText.data(), end, value);
    // The whole text must be a number that fits: "12a" stops early and an overflowing value sets
    // the error. "-1" does parse, and rankTitle then refuses it.
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

std::optional<TitleColour> rankTextColour(const std::string& rankText) {
    if (rankText == "1") return TitleColour::Yellow;
    if (rankText == "2") return TitleColour::Green;
    if (rankText == "3") return TitleColour::Blue;
    return std::nullopt;
}

}  // namespace vantor::rankings
