/*
 * Edits the carry flags of the caller's loadout in place.
 */
#include "magic/Loadout.h"

namespace vantor::magic {

int Loadout::carriedInGroup(int n) const {
    int first = groupStart(n);
    // For skill 6 the group starts at 5, so magic[4] to magic[7] are summed.
    int sum = 0;
    for (int s = first; s < first + 4; ++s)
        sum += magic[static_cast<std::size_t>(s - 1)];
    return sum;
}

CarryResult carry(Loadout& loadout, int n) {
    // An invalid number also answers GroupFull, before it could index the array.
    if (!rules::validSkill(n) || loadout.carriedInGroup(n) >= kGroupSize)
        return CarryResult::GroupFull;
    loadout.magic[static_cast<std::size_t>(n - 1)] = 1;
    return CarryResult::Carried;
}

void putDown(Loadout& loadout, int n) {
    if (rules::validSkill(n)) loadout.magic[static_cast<std::size_t>(n - 1)] = 0;
}

bool grantStartingSet(Loadout& loadout) {
    if (loadout.magicok != 0) return false;
    // Two from each group, which fills both.
    for (int n : {1, 2, 5, 6})
        loadout.magic[static_cast<std::size_t>(n - 1)] = 1;
    loadout.magicok = 1;
    return true;
}

}  // namespace vantor::magic
