#pragma once
// Minutes and seconds as the clocks of the board show them: "03:00".

#include <cstdio>
#include <string>

namespace vantor {

inline std::string clockText(int minutes, int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

}  // namespace vantor
