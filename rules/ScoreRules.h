#pragma once
// The numbers of scoring: the points of a merge, the level-4 reward, the combo window and its
// bonus, the clear bonus.

namespace vantor::rules {

// A merge into level N earns 2 to the power N + 1: 2 for level 0 ... 4096 for level 11.
constexpr int mergePoints(int level) {
    return 2 << level;
}

// A merge into level 4 gives a move-limited game six moves (five once the spawn has taken its
// move) and a time-limited game three seconds.
constexpr int kLevel4Level = 4;
constexpr int kLevel4Moves = 6;
constexpr int kLevel4Milliseconds = 3000;

// Merging moves counted within 1.3 s of each other make a combo; a combo of at least 31 pays
// ten points per merging move when it ends, one of at least 10 is shown.
constexpr int kComboWindowMilliseconds = 1300;
constexpr int kComboShown = 10;
constexpr int kComboPaid = 31;
constexpr int comboBonus(int combo) {
    return combo >= kComboPaid ? 10 * combo : 0;
}

// At a clear: each free rune of level 1 to 10 left on the board pays its merge points, and
// each move or whole second left pays ten.
constexpr int runeBonus(int level) {
    return level >= 1 && level <= 10 ? mergePoints(level) : 0;
}
constexpr int kPointsPerLimitLeft = 10;

}  // namespace vantor::rules
