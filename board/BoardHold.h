#pragma once
// Which panels over the board hold it: while one of them is shown no move is made at all, from
// a swipe anywhere or a key (the clocks stand still under most of them, so a move there would
// be a move for free). The start banner does not: before play, swipes work wherever the
// pointer is not over a control.

#include <optional>
#include <span>

namespace vantor {

enum class BoardCover {
    StartBanner,      // the mode's banner before play
    Confirmation,     // a skill asks "Use this magic?"
    CastPending,      // a confirmed skill waits the moment before its cast
    StrikePicker,     // skill 4 (or the help video's free strike) waits for a cell
    SwapSelection,    // skill 2 waits for a rune and its neighbour
    PausePanel,       // the pause menu
    QuitQuestion,     // "quit the game?"
    RestartQuestion,  // "restart?"
    ResultPanel,      // the game-set banner and the result
};

struct BoardCoverRule {
    BoardCover cover;
    bool holdsBoard;
    // The panels that show it, by object name; none when only the game's state tells.
    const char* panels[2];
};

// One row per cover.
std::span<const BoardCoverRule> boardCoverRules();
bool holdsBoard(BoardCover cover);
// Of the covers shown, the first that holds the board.
std::optional<BoardCover> boardHolder(std::span<const BoardCover> shown);

}  // namespace vantor
