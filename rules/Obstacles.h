#pragma once
// The five obstacle kinds as pure rules: the switches, the countdown step after a move, what
// each kind does when it fires (black darkens the free runes, two clouds cover drawn cells, the
// X-block and the obstruction rune take a random empty cell, bind ties the first free rune once
// the board is still), and their undoing (the cure, the removal of an obstruction rune, the
// X-block check after a deletion). Each function changes the board and the obstacle state it is
// given and tells what it did as events, in order; only these draw from the game's generator.
//
// Time, not frames: the board of a move is still once its runes have slid, 3k frames of 20 ms
// after the move for a rune that moves k cells (as the scene slides them); every move keeps the
// latest such time. A bind fired by a move waits until then; a move made before then slides
// first and the bind waits for its runes too (and takes the first free rune of that board); a
// move at that very time or later comes after the bind. The game clock runs the waiting binds
// (bindWhenStill).

#include <optional>
#include <vector>

#include "rules/GameEvent.h"
#include "rules/GameState.h"
#include "rules/ObstacleState.h"

namespace vantor {
class Random;
}

namespace vantor::rules {

constexpr int kFrameMs = 20;  // the scene's fixed frame, which its runes slide by
constexpr int kObstructionPoints = 18;

// The kinds switched on (a kind once on stays on), each newly on told as ObstacleOn.
void switchObstaclesOn(ObstacleState& o, const std::vector<ObstacleKind>& kinds,
                       std::vector<GameEvent>& events);

// The countdown step of a spawn, in kCountdownOrder: every kind that is on (the X-block only
// while none stands) counts one move down and fires when its countdown is 0 or less. Returns
// the kinds that fired, in that order; firing them is up to the caller.
std::vector<ObstacleKind> countDown(ObstacleState& o, std::vector<GameEvent>& events);

// Black: every free rune is darkened and the countdown restarts. With no free rune nothing
// happens (false) and the countdown stays run out, so black fires again after the next move.
bool fireBlack(BoardModel& board, ObstacleState& o, std::vector<GameEvent>& events);
// The clouds: each draws its own cell from all sixteen (column, then row), so both may cover
// the same one; the countdown restarts.
void fireClouds(ObstacleState& o, Random& random, std::vector<GameEvent>& events);
// An X-block or an obstruction rune on a random empty cell, its countdown restarted. Nothing
// is placed on a full board (the countdown stays run out), nor an X-block while one stands.
std::optional<CellPos> placeXblock(BoardModel& board, ObstacleState& o, Random& random,
                                   std::vector<GameEvent>& events);
std::optional<CellPos> placeObstruction(BoardModel& board, ObstacleState& o, Random& random,
                                        std::vector<GameEvent>& events);
// One bind on a still board: the first free rune in scan order is bound and the countdown
// restarts (with no free rune, nothing and no restart). Returns whether a free rune is left:
// if not, nothing can be played and the game ends.
bool bindFirstFree(BoardModel& board, ObstacleState& o, std::vector<GameEvent>& events);

// The X-block check after a deletion: xblockChk follows the board (for a kind that is on).
void checkXblock(const BoardModel& board, ObstacleState& o, std::vector<GameEvent>& events);
// The cure: every bound rune is free again; then every free rune loses its darkness.
void freeBoundRunes(BoardModel& board, std::vector<GameEvent>& events);
void liftDarkness(BoardModel& board, std::vector<GameEvent>& events);
// The clouds go.
void clearClouds(ObstacleState& o, std::vector<GameEvent>& events);
// One obstruction rune goes: the first in scan order (the first placed of those standing).
std::optional<CellPos> removeObstruction(BoardModel& board, std::vector<GameEvent>& events);
// The points of an obstruction rune scored: returns them; banghaecount goes down by two.
int scoreObstruction(ObstacleState& o, std::vector<GameEvent>& events);

// In a game: the countdown step after a move's spawn, with what fires: black and the clouds at
// once, then the obstruction rune and the X-block; the binds wait for the still board.
void obstacleStep(GameState& s, Random& random, std::vector<GameEvent>& events);
// When the waiting binds fire: the board's still time, or `none` with none waiting.
int bindsDueMs(const ObstacleState& o, int none);
// The clock has reached the still board: the waiting binds bind, one free rune each. Returns
// the end of the game when no free rune is left.
std::optional<EndCause> bindWhenStill(GameState& s, std::vector<GameEvent>& events);

}  // namespace vantor::rules
