#include "magic/CastRules.h"

namespace vantor::magic {

TapResult judgeTap(int n, const CastFacts& facts) {
    switch (static_cast<Skill>(n)) {
        case Skill::Clear:
            if (facts.obstructions <= 0 && !facts.cloud) return TapResult::Magic3Error;
            break;
        case Skill::Cure:
            if (!facts.bindOrBlack) return TapResult::Magic6Error;
            break;
        case Skill::MoreMoves:
        case Skill::MoreTime:
            if (!facts.limitedGame) return TapResult::CantMagic;
            break;
        default:
            break;
    }
    return facts.items < 1 ? TapResult::CantMagic : TapResult::Cast;
}

Unready whyUnready(int n, int mp, int items, bool limitedGame) {
    const auto skill = static_cast<Skill>(n);
    if ((skill == Skill::MoreMoves || skill == Skill::MoreTime) && !limitedGame)
        return Unready::NoLimit;
    if (items < 1) return Unready::NoItem;
    if (!ready(n, mp)) return Unready::ShortOfMana;
    return Unready::None;
}

bool heldOnlyByObstaclePairs(const BoardModel& board) {
    return board.emptyCount() == 0 && board.mergeablePairs() == 0 && board.obstaclePairs() > 0;
}

bool canStillFreeACell(const RescueFacts& f) {
    if (f.adv < 2) return true;
    auto usable = [&](int n) {
        auto i = static_cast<std::size_t>(n - 1);
        return f.carried[i] && ready(n, f.mp) && f.items[i] >= 1;
    };
    return (usable(3) && f.obstructions > 0) || usable(4);
}

}  // namespace vantor::magic
