#pragma once
// Whether a tapped skill may be cast, decided from plain facts about the game: the skill's own
// pre-check, the item count, the full board that stops shuffle, swap and summon, and whether a
// full board held only by obstacle pairs can still be freed by anything.

#include "magic/ManaRules.h"
#include "rules/BoardModel.h"

namespace vantor::magic {

struct CastFacts {
    int items = 0;             // magic items of the skill held
    int obstructions = 0;      // obstruction runes standing (banghaecount)
    bool cloud = false;        // a cloud covers the board (smokecount 1)
    bool bindOrBlack = false;  // bind or black obstacles are switched on in this game
    bool limitedGame = false;  // a move- or time-limited game (gamemode non-zero)
};

// What a tap on a ready control leads to.
enum class TapResult {
    Cast,         // on to the confirmation (or the cast)
    Magic3Error,  // skill 3 with nothing to clear
    Magic6Error,  // skill 6 with no bind and no black in this game
    CantMagic,    // no item left, or skill 7/8 in a free game
};

// The pre-check of skill n, then the item count (7 and 8 fail both into CantMagic).
TapResult judgeTap(int n, const CastFacts& facts);

// Why a carried skill cannot be cast now, or None when it can: its control is lit only then,
// and a dimmed one answers a press with the reason (the shop for a missing item).
enum class Unready {
    None,
    NoLimit,      // skill 7 or 8 in a free game: no moves or time to add to
    NoItem,       // no item of the skill held
    ShortOfMana,  // the mana is below the cost
};
Unready whyUnready(int n, int mp, int items, bool limitedGame);

// Shuffle, swap and summon need an empty cell.
inline bool refusedByFullBoard(int n, const BoardModel& board) {
    return (n == 1 || n == 2 || n == 5) && board.emptyCount() == 0;
}

// A full board on which no runes can merge but two obstacles of a kind stand side by side:
// the stuck check counts such pairs, because clearing or deleting can still free a cell.
bool heldOnlyByObstaclePairs(const BoardModel& board);

// What could still free a cell of that board: the help video not yet used up (adv below 2), or a
// carried skill that is ready, has an item and acts here — skill 3 on an obstruction rune, or
// skill 4 on anything. No mana comes without a spawn, so without these the board never changes.
struct RescueFacts {
    int adv = 0;
    int mp = 0;
    SkillFlags carried{};
    std::array<int, kSkillCount> items{};
    int obstructions = 0;
};
bool canStillFreeACell(const RescueFacts& facts);

}  // namespace vantor::magic
