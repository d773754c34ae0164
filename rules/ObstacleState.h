#pragma once
// What a game knows of its five obstacle kinds: which are switched on, each countdown in moves,
// whether an X-block stands, how many obstruction runes were placed, which cells the clouds
// cover, and the binds that wait for the board to come to rest. The fields keep the names the
// Game scene binds for scripts ("banghae" is the obstruction rune); rules/Obstacles plays them.

#include <array>

#include "rules/BoardModel.h"
#include "rules/ObstacleKind.h"

namespace vantor::rules {

struct ObstacleState {
    // The switches: 1 once the kind is on (it stays on for the game).
    int blackgame = 0;
    int cloudgame = 0;
    int xblockgame = 0;
    int bindgame = 0;
    int banghaegame = 0;
    // The countdowns in moves: the kind fires when its countdown runs out. All start at 0, so
    // a kind fires on the first move after it is switched on.
    int blackM = 0;
    int cloudM = 0;
    int xblockM = 0;
    int bindM = 0;
    int banghaeM = 0;

    int xblockChk = 0;                // 1 while an X-block stands; its countdown waits meanwhile
    int banghaecount = 0;             // obstruction runes placed, less two for each one scored
    int smokecount = 0;               // 1 while the clouds cover the board
    std::array<CellPos, 2> clouds{};  // the cells the two clouds cover while smokecount is 1

    // Binds fired by moves whose runes are still sliding: each binds one free rune once the
    // board is still, at boardStillAtMs (the game clock), and not before.
    int bindsWaiting = 0;
    int boardStillAtMs = 0;

    int& switchOf(ObstacleKind kind) { return this->*switches()[indexOf(kind)]; }
    int switchOf(ObstacleKind kind) const { return this->*switches()[indexOf(kind)]; }
    int& countdownOf(ObstacleKind kind) { return this->*countdowns()[indexOf(kind)]; }
    int countdownOf(ObstacleKind kind) const { return this->*countdowns()[indexOf(kind)]; }
    bool on(ObstacleKind kind) const { return switchOf(kind) == 1; }

    bool operator==(const ObstacleState&) const = default;

private:
    using Field = int ObstacleState::*;
    // By indexOf(ObstacleKind).
    static std::array<Field, 5> switches() {
        return {&ObstacleState::blackgame, &ObstacleState::cloudgame, &ObstacleState::xblockgame,
                &ObstacleState::bindgame, &ObstacleState::banghaegame};
    }
    static std::array<Field, 5> countdowns() {
        return {&ObstacleState::blackM, &ObstacleState::cloudM, &ObstacleState::xblockM,
                &ObstacleState::bindM, &ObstacleState::banghaeM};
    }
};

}  // namespace vantor::rules
