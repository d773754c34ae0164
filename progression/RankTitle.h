#pragma once
// The titles the time-attack and Vantor-mode rankings give their rows, by position.

#include <optional>
#include <string>

namespace vantor {

enum class TitleColour { Yellow, Green, Blue, White };

struct RankTitle {
    const char* english;
    const char* korean;
    TitleColour colour;
};

// The title of a row whose position text is `position` ("" counts as 0); nullopt for a
// negative or unreadable position, which keeps the row's own text.
std::optional<RankTitle> rankTitleOf(const std::string& position);
// The colour of the position text itself: the first three places only.
std::optional<TitleColour> positionColour(const std::string& position);

}  // namespace vantor
