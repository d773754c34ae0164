#pragma once
// One game as a plain value, and the pure functions that play it: start, a move, the clocks.
// Each returns the new state and what happened, in order, as events for whoever shows the game.
// A game is a function of its selection, its seed and its inputs with their times, so that a
// recorded game can be played again anywhere: the clock is whole milliseconds, every input
// carries its time, and what the clocks drive between inputs (the time limit, the combo window)
// is judged on those times, never on frames. Only the rules draw from the generator passed in.
//
// Rules held here so far: the board, the spawn, merge points, the best rune and the goal, the
// level-4 reward, the move and time limits, combos and their bonus, mana, the obstacles
// (rules/Obstacles), the stuck check, the clear bonus and the end with its cause, the
// tutorial's steps and the help video (rules/Tutorial.h), the eight skills (rules/Casts.h).

#include <array>
#include <vector>

#include "rules/BoardModel.h"
#include "rules/CastState.h"
#include "rules/GameEvent.h"
#include "rules/ObstacleKind.h"
#include "rules/ObstacleState.h"
#include "rules/TutorialState.h"

namespace vantor {
class Random;
}

namespace vantor::rules {

// What the menu chose: the codes of the player record.
struct Selection {
    int mission = 0;
    int level = 0;
    int scoreselect = 1;
    bool tutorial = false;  // the guided tutorial (never ranked: a replay does not carry it)
    bool operator==(const Selection&) const = default;
};

// Whether games of `selection` rank at all: time attack and the Vantor mode.
bool isRankedSelection(const Selection& selection);
// Whether a swipe plays while the clocks stand (under the start banner, before Start): in every
// game but a ranked one, whose clock must run for every move it is ranked on; there the rules
// refuse it, as the server's check of a replay does.
bool playsMovesWhilePaused(const Selection& selection);

enum class Outcome { Playing, Cleared, Failed };

struct GameState {
    Selection selection;
    BoardModel board;
    int nowMs = 0;       // the game clock at the last input or tick
    bool paused = true;  // the clocks stand (until play starts, in menus and pickers)
    bool over = false;   // no input is taken any more
    Outcome outcome = Outcome::Playing;
    EndCause cause = EndCause::None;

    int gamemode = 0;        // 0 free, 1 move-limited, 2 time-limited
    int levelclearrune = 8;  // the goal
    int moveCounter = 0;     // moves left
    int timeLeftMs = 0;      // time left
    int playedMs = 0;        // time the clocks ran: time attack counts it up to ten minutes

    int score = 0;
    int clearrune = 0;  // the best rune reached, one level at a time
    int comboCount = 0;
    int comboCountedAtMs = 0;  // when the running combo last counted a merging move
    int bestCombo = 0;         // the longest combo of the game
    int bonus = 0;             // the clear bonus, once cleared

    int mp = 0;
    ObstacleState obstacles;
    int moves = 0;  // moves that changed the board
    // A rune removed outside a move (an obstruction rune cleared) has made room: the next swipe
    // spawns even when nothing slides.
    bool roomMade = false;
    CastState casts;
    TutorialState tutorial;  // the guided tutorial and the help video

    bool operator==(const GameState&) const = default;
};

struct Step {
    GameState state;
    std::vector<GameEvent> events;
};

// A new game of `selection` at time 0: its limits and goal, and the two start runes.
Step start(const Selection& selection, Random& random);
// The same game before its start runes: `start` is this and two calls of placeStartRune.
GameState newGame(const Selection& selection);
// One start rune on a random empty cell (the scene puts them down once the board has come in).
Step placeStartRune(const GameState& state, Random& random);
// One swipe at `atMs` (not before the state's clock). A refused swipe (the game is over, the
// moves are used up, the clocks of a ranked game stand) changes nothing and tells nothing.
Step playMove(const GameState& state, Direction direction, int atMs, Random& random);
// The clocks up to `atMs`: the time limit runs out, a combo window closes.
Step tick(const GameState& state, int atMs);
// The clocks stop or run again from `atMs` (the start of play, a menu, a picker).
Step setPaused(const GameState& state, bool paused, int atMs);

// The goal check on the state as it stands, for a change made outside a move (a rune a skill or
// the tutorial puts down, a score set by hand): a goal reached ends the game with its bonus.
Step judgeGoal(const GameState& state);
// A merge into `level` made outside a move: its points, the level-4 reward, the best rune and
// the goal, as a move's merge counts them.
Step scoreMergeInto(const GameState& state, int level);
// The end of a game for a cause judged outside these rules so far (an obstacle that fills the
// board, obstacle pairs nothing can free any more). A goal reached still ends as a clear.
Step endGame(const GameState& state, EndCause cause);

// The steps after a move that changed the board, in their order: the spawn, the free mode's
// obstacle switch, mana, the move counter, the obstacles' countdowns with what fires, the goal
// check, the tutorial step, the campaign's obstacle switch, the stuck check and the help offer.
// `state` has the move's slides and
// merges already.
void afterMove(GameState& state, Random& random, std::vector<GameEvent>& events);

// The end of a game, however it came (a move, the clocks, a cast): a game whose best rune
// reached the goal is a clear and pays its bonus; any other is a failure with `cause`.
void endGame(GameState& state, EndCause cause, std::vector<GameEvent>& events);

// The goal check: a best rune at the goal ends the game as a clear (for steps that set the
// best rune other than by a merge).
void checkGoal(GameState& state, std::vector<GameEvent>& events);

}  // namespace vantor::rules
