#pragma once
#include <string>

namespace vantor {

// Font files that render Hangul and Latin (NanumGothic first), found through fontconfig; a path
// is "" when no such font is installed.
struct FontFiles {
    std::string regular;
    std::string bold;
};

// Asks fontconfig once and lets go of it again: the game opens the files itself.
FontFiles locateFonts();

}  // namespace vantor
