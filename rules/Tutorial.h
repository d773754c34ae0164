#pragma once
// The guided tutorial and the help video, free of any scene.
//
// The tutorial is a practice game in which, from the first level-4 rune on, every ten moves
// opens an explanation page; five of its rows demonstrate an obstacle, and 101 moves after the
// first page the game is cleared with a level-10 rune. A page stays open until the player
// closes it (an input of the game, with its time).
//
// The help video is offered on a full board that can still merge, once per game: watched to
// its end (an input), it grants one free deletion, made on a cell the player picks (the
// deletion skill's cast) or turned down (an input).
//
// Each function tells what it did as events, in order. The functions on TutorialState alone
// serve a board that keeps its own cells; those on GameState play a game's state.

#include <optional>
#include <vector>

#include "rules/BoardModel.h"
#include "rules/GameEvent.h"
#include "rules/GameState.h"
#include "rules/ObstacleKind.h"
#include "rules/TutorialState.h"

namespace vantor {
class Random;
}

namespace vantor::rules {

constexpr int kTutorialPages = 11;
constexpr int kTutorialHighlights = 6;
constexpr int kTutorialFirstPageRune = 4;
constexpr int kTutorialClearMoves = 101;
constexpr int kTutorialClearScore = 12000;
constexpr int kTutorialClearRune = 10;

// One row of the tutorial's table: what fires at its step.
struct TutorialRow {
    int newTuto = 0;
    int page = -1;                                    // tutorialPanel[page] opens; -1 for none
    int magicHighlight = -1;                          // tutoMagic[i] shows; -1 for none
    std::optional<ObstacleKind> demo = std::nullopt;  // the obstacle demonstrated
    bool hideIcons = false;    // the obstacle icons of the demonstration stay hidden
    bool resetTmove = false;   // the counting starts at the first page
    bool forcedClear = false;  // the closing row: a level-10 rune and the clear
};

// The one row that fires for this step, or none. `tmove` counts the moves since the first page.
std::optional<TutorialRow> tutorialRowFor(int tuto, int tmove, int clearrune);

// Where the closing rune goes: a random empty cell, or on a full board the cell of the lowest
// free rune (the lowest is the least to lose), or failing that any cell that is not an X-block.
std::optional<CellPos> forcedClearCell(const BoardModel& board, Random& random);

// --- On the tutorial's state and a board ---

// After a spawn, while the tutorial runs: the move counts, and the row that fires shows its
// page and highlight and demonstrates its obstacle (the obstruction rune only while a cell is
// empty for it). The closing row draws the closing rune's cell, ends the tutorial and tells
// TutorialCleared; whoever holds the board then places the rune and sets the score and goal.
void stepTutorial(TutorialState& tutorial, const BoardModel& board, int clearrune, Random& random,
                  std::vector<GameEvent>& events);

// The player closes the open page. False, and nothing told, when no page is open.
bool closeTutorialPage(TutorialState& tutorial, std::vector<GameEvent>& events);

// Whether the board offers the help video: full, with a pair the stuck check counts, while the
// video is unused, outside the tutorial and before the game has ended.
bool helpOffered(const TutorialState& tutorial, const BoardModel& board, bool ended);

// The video watched to its end: its free deletion waits. Refused (false, nothing told) once
// this game's video has been watched, or after the end.
bool takeHelp(TutorialState& tutorial, bool ended, std::vector<GameEvent>& events);

// The waiting free deletion is spent, by the deletion or by turning it down. False when none
// waits: the deletion is then paid as any cast.
bool spendHelpDeletion(TutorialState& tutorial, std::vector<GameEvent>& events);

// --- On a game's state ---

// The tutorial step of the steps after a move (after the goal check): a row's demonstration
// runs the obstacle's rule (an X-block or obstruction rune on a drawn cell, black, the clouds,
// a bind once the board is still); the closing row places its rune, sets the score and the
// goal, and the game is cleared.
void tutorialStep(GameState& state, Random& random, std::vector<GameEvent>& events);
// The help offer, last of the steps after a move: HelpOffered when the board offers it.
void offerHelp(const GameState& state, std::vector<GameEvent>& events);

// Inputs, each at its time on the game clock (the clocks run up to it first):
// the open tutorial page closed; nothing else changes when none is open.
Step closePage(const GameState& state, int atMs);
// the help video watched to its end.
Step watchHelpVideo(const GameState& state, int atMs);
// the free deletion turned down.
Step declineHelpDeletion(const GameState& state, int atMs);

}  // namespace vantor::rules
