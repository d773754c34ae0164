#pragma once
// What a step of a game did, in the order it did it, for whoever shows the game: the scene
// turns each event into its objects, animations, sounds and texts; a replay compares them.

#include "rules/BoardModel.h"

namespace vantor::rules {

// Why a game ended, numbered as the failure pictures FailPanel0 ... FailPanel5 are. A game
// that reached its goal ends with None.
enum class EndCause { None = -1, OutOfMoves, OutOfTime, Stuck, BoundRunesMet, Obstacles, Failed };

enum class EventKind {
    Slide,         // from -> to, level: the rune's
    Merge,         // from -> to, level: the rune made; value: its points
    CantMove,      // the swipe moved nothing
    Spawn,         // to: the cell of the new level-0 rune
    BestRune,      // level: the new best rune
    LimitAdded,    // the level-4 reward; value: the moves or milliseconds added
    ObstacleOn,    // level: indexOf(ObstacleKind) of a kind switched on
    ManaChanged,   // value: the mana now
    MovesChanged,  // value: the moves left
    ComboCounted,  // value: the running combo
    ComboEnded,    // value: the combo that ended; level: its bonus in points, or 0
    GoalReached,   // the goal rune is made: no input is taken any more
    BoardFull,     // the move left no empty cell; value: the pairs that can still merge
    ClearBonus,    // value: the points for the runes and the limit left
    GameOver,      // value: the EndCause; level: 1 for a clear, 0 for a failure

    // The obstacles (rules/Obstacles). `level` names the kind by indexOf(ObstacleKind).
    ObstacleCountdown,   // level: the kind; value: its countdown after this move's step
    ObstacleFired,       // level: the kind whose countdown ran out
    RuneDarkened,        // to: a free rune the black obstacle darkened
    BoardDarkened,       // black fell on the free runes; value: how many it darkened now
    CloudsMoved,         // from, to: the cells the first and the second cloud cover now
    CloudsCleared,       // the clouds are gone
    ObstaclePlaced,      // level: the kind (X-block or obstruction rune); to: its cell
    BindWaits,           // value: the binds waiting; the board is still at the time in `level`
    RuneBound,           // to: the rune bound; value: the free runes there were before
    RuneFreed,           // to: a bound rune set free
    DarknessLifted,      // to: a free rune whose darkness went (dark or not)
    ObstructionRemoved,  // to: the cell of the obstruction rune removed
    XblockChecked,       // value: 1 while an X-block stands, else 0
    ObstructionScored,   // value: the points

    // The guided tutorial and the help video (rules/Tutorial.h).
    TutorialPage,         // value: the page shown; the page before it goes
    TutorialHighlight,    // value: the magic highlight shown (tutoMagic[value])
    TutorialDemo,         // value: indexOf(ObstacleKind) of the obstacle demonstrated; for the
                          // X-block and the obstruction rune, level 1 and to: the cell it took
    TutorialIconsHidden,  // the obstacle icons stay hidden after the demonstration
    TutorialCleared,      // to: the closing rune's cell; level: its level; value: the score
    TutorialPageClosed,   // value: the page closed; level: 1 when a magic highlight shows
    HelpOffered,          // the full board offers the help video; value: its pairs
    HelpTaken,            // the video was watched: its free deletion waits for a cell
    HelpUsed,             // the free deletion was made or turned down

    // The skills (rules/Casts.h); level is the skill 1 to 8 unless said otherwise. A cast's
    // changes of the limits and the mana come as LimitAdded and ManaChanged, the clouds it
    // clears and the runes it cures as the obstacles' CloudsCleared, RuneFreed, DarknessLifted.
    CastRefused,       // value: the CastRefusal; nothing changed but a refused choice's picker
    PickerOpened,      // the swap's or the deletion's picker waits for a cell; the clocks stand
    SwapSourceChosen,  // from: the swap's source; its free neighbours are the targets
    PickerClosed,      // the picker is gone (cast, refused or turned down); the clocks as before
    SkillCast,         // the skill acts; value: the mana it takes (0 in the tutorial, or free)
    RuneShuffled,      // from -> to, level: the rune's (every free rune, in scan order)
    RunesSwapped,      // from <-> to
    CellCleared,       // to: the cell emptied (an obstruction rune cleared, anything deleted)
    RuneSummoned,      // to, level: the summoned rune
};

struct GameEvent {
    EventKind kind;
    CellPos from{};
    CellPos to{};
    int level = 0;
    int value = 0;
    bool operator==(const GameEvent&) const = default;
};

}  // namespace vantor::rules
