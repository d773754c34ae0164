#pragma once
// The magic loadout of the player record: which skills are carried into games. Each group
// (skills 1-4, skills 5-8) carries at most two; the starting set (1, 2, 5, 6) is granted once.

#include <array>
#include <cstddef>

#include "rules/SkillTable.h"

namespace vantor::magic {

inline constexpr int kGroupSize = 2;  // skills one group may carry

// Group A is skills 1 to 4 (the board changers), group B skills 5 to 8 (summon, cure and the
// two limits); the first skill of n's group.
inline int groupStart(int n) {
    return n <= 4 ? 1 : 5;
}

struct Loadout {
    std::array<int, rules::kSkillCount> magic{};  // magic[n-1] is 1 while skill n is carried
    int magicok = 0;                              // 1 once the starting set has been granted

    bool carried(int n) const {
        return rules::validSkill(n) && magic[static_cast<std::size_t>(n - 1)] == 1;
    }
    // Skills carried in n's group, n's own flag included.
    int carriedInGroup(int n) const;
};

enum class CarryResult { Carried, GroupFull };

// Carries skill n unless its group already holds two (its own flag counts: with n and one
// other carried, the group reports full and nothing changes).
CarryResult carry(Loadout& loadout, int n);
void putDown(Loadout& loadout, int n);
// Skills 1, 2, 5 and 6 and magicok = 1, once: false (nothing changed) when magicok is set.
bool grantStartingSet(Loadout& loadout);

}  // namespace vantor::magic
