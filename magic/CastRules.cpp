/*
 * Decides from the values handed in and changes nothing: the caller shows the panel, casts or ends
 * the game on the answer.
 */
#include "magic/CastRules.h"

namespace vantor::magic {

TapResult judgeTap(rules::CastRefusal check, int items) {
    switch (check) {
        case rules::CastRefusal::NothingToClear:
            return TapResult::Magic3Error;
        case rules::CastRefusal::NothingToCure:
            return TapResult::Magic6Error;
        case rules::CastRefusal::None:
            return items < 1 ? TapResult::CantMagic : TapResult::Cast;
        default:
            return TapResult::CantMagic;
    }
}

Unready whyUnready(rules::Readiness readiness, int items) {
    // The limit comes first, since buying an item would still not make the skill castable in this
    // game.
    if (readiness == rules::Readiness::NoLimit) return Unready::NoLimit;
    if (items < 1) return Unready::NoItem;
    if (readiness == rules::Readiness::ShortOfMana) return Unready::ShortOfMana;
    return Unready::None;
}

bool heldOnlyByObstaclePairs(const BoardModel& board) {
    return board.emptyCount() == 0 && board.mergeablePairs() == 0 && board.obstaclePairs() > 0;
}

bool canStillFreeACell(const RescueFacts& f) {
    if (f.adv < 2) return true;
    auto usable = [&](int n) {
        auto i = static_cast<std::size_t>(n - 1);
        return f.carried[i] && rules::ready(n, f.mp) && f.items[i] >= 1;
    };
    // With adv at 2 and only skill 3 usable, zero obstructions give false and one gives true.
    return (usable(3) && f.obstructions > 0) || usable(4);
}

}  // namespace vantor::magic
