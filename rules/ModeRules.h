#pragma once
// What a selection (mission, level, score goal) makes of a game: free, move-limited or
// time-limited, its limit and goal rune, its background, and which obstacle kinds come on as the
// best rune grows. Tables only; the board and the game state both read them.

#include <vector>

#include "rules/ObstacleKind.h"

namespace vantor::rules {

enum GameMode { kFreeGame = 0, kMoveGame = 1, kTimeGame = 2 };

struct ModeRule {
    int gamemode;
    int background;  // 0 to 7; -1: the free mode's random one
};
ModeRule modeRuleFor(int mission, int level);

// 1 to 3; anything else counts as 1.
int scoreSelectOf(int scoreselect);
// The goal rune: 8, 9 or 10 by the score goal, in every mode.
inline int goalRuneFor(int scoreselect) {
    return 7 + scoreSelectOf(scoreselect);
}
// The limits double with the score goal: 300, 600, 1200 moves; 180, 360, 720 seconds.
inline int movesFor(int scoreselect) {
    return 300 << (scoreSelectOf(scoreselect) - 1);
}
inline int secondsFor(int scoreselect) {
    return 180 << (scoreSelectOf(scoreselect) - 1);
}

// The kinds a campaign level switches on at best rune `clearrune` (after every move), and the
// kinds the free mode's ladder switches on (at every spawn); empty for other selections.
std::vector<ObstacleKind> campaignObstaclesOn(int mission, int level, int clearrune);
std::vector<ObstacleKind> freeModeObstaclesOn(int mission, int clearrune);

}  // namespace vantor::rules
