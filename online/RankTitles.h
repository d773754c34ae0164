#pragma once
// The titles a ranking row gives its player by position, and the colours of the top three
// positions' numbers. The position is read from the row's rank text, an empty text counting
// as 0 (a player with no result yet).

#include <optional>
#include <string>

namespace vantor::rankings {

enum class TitleColour { Yellow, Green, Blue, White };

struct RankTitle {
    const char* english;
    const char* korean;
    TitleColour colour;
};

// The title of position `r`: "Vantor" for 1 … "Beginner" from 21, "Trainee" for 0; nullopt
// for a negative position (the row keeps the template's title).
std::optional<RankTitle> rankTitle(int r);
// The text in the language of the "Lang" preference: English at 0, Korean otherwise.
const char* titleText(const RankTitle& title, int lang);

// The position a rank text stands for: "" is 0, a number is itself; nullopt for anything else.
std::optional<int> positionOf(const std::string& rankText);

// The colour of a rank text: yellow "1", green "2", blue "3"; nullopt keeps the row's own.
std::optional<TitleColour> rankTextColour(const std::string& rankText);

}  // namespace vantor::rankings
