#pragma once
// The five obstacle kinds, numbered as their icons dicon0 ... dicon4 and gauges Dicongage0 ...
// Dicongage4 are, with what each kind's countdown restarts from.

#include <array>

namespace vantor {

enum class ObstacleKind { Black, Cloud, Xblock, Bind, Banghae };

constexpr std::array<ObstacleKind, 5> kObstacleKinds = {ObstacleKind::Black, ObstacleKind::Cloud,
                                                        ObstacleKind::Xblock, ObstacleKind::Bind,
                                                        ObstacleKind::Banghae};

// The order in which the countdowns step after a move: obstruction rune first, black last.
constexpr std::array<ObstacleKind, 5> kCountdownOrder = {ObstacleKind::Banghae,
                                                         ObstacleKind::Xblock, ObstacleKind::Cloud,
                                                         ObstacleKind::Bind, ObstacleKind::Black};

constexpr int indexOf(ObstacleKind kind) {
    return static_cast<int>(kind);
}

struct ObstacleRule {
    int resetMoves;             // the countdown after the kind has fired
    const char* countdownText;  // the text that shows the countdown
};

constexpr ObstacleRule ruleOf(ObstacleKind kind) {
    constexpr ObstacleRule rules[] = {
        {20, "BlackTxt"}, {25, "CloudTxt"}, {10, "xblockTxt"}, {25, "BindTxt"}, {16, "BanghaeTxt"}};
    return rules[indexOf(kind)];
}

}  // namespace vantor
