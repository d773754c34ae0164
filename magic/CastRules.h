#pragma once
// What the scene adds to the game's own checks of a skill: the player's items. A tap runs the
// skill's check (rules::tapCheck) before the item count; a dimmed control tells why, a missing
// item before missing mana. And whether a full board held only by obstacle pairs can still be
// freed, which depends on what the player carries.

#include <array>

#include "rules/Casts.h"
#include "rules/ManaRules.h"

namespace vantor::magic {

// What a tap on a ready control leads to.
enum class TapResult {
    Cast,         // on to the confirmation (or the cast)
    Magic3Error,  // skill 3 with nothing to clear
    Magic6Error,  // skill 6 with no bind and no black in this game
    CantMagic,    // no item left, or skill 7/8 in a free game
};

// The skill's own check first, then the item count (7 and 8 fail both into CantMagic).
TapResult judgeTap(rules::CastRefusal check, int items);

// Why a carried skill cannot be cast now, or None when it can: its control is lit only then,
// and a dimmed one answers a press with the reason (the shop for a missing item).
enum class Unready {
    None,
    NoLimit,      // skill 7 or 8 in a free game: no moves or time to add to
    NoItem,       // no item of the skill held
    ShortOfMana,  // the mana is below the cost
};
Unready whyUnready(rules::Readiness readiness, int items);

// A full board on which no runes can merge but two obstacles of a kind stand side by side:
// the stuck check counts such pairs, because clearing or deleting can still free a cell.
bool heldOnlyByObstaclePairs(const BoardModel& board);

// What could still free a cell of that board: the help video not yet used up (adv below 2), or a
// carried skill that is ready, has an item and acts here — skill 3 on an obstruction rune, or
// skill 4 on anything. No mana comes without a spawn, so without these the board never changes.
struct RescueFacts {
    int adv = 0;
    int mp = 0;
    rules::SkillFlags carried{};
    std::array<int, rules::kSkillCount> items{};
    int obstructions = 0;
};
bool canStillFreeACell(const RescueFacts& facts);

}  // namespace vantor::magic
