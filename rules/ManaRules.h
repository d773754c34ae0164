#pragma once
// Mana: one point per rune spawned after a move, up to 60; a skill is ready while the mana
// covers its cost; one ready sound per step, for the first carried skill reached exactly.

#include <array>
#include <cstddef>
#include <optional>

#include "rules/SkillTable.h"

namespace vantor::rules {

using SkillFlags = std::array<bool, kSkillCount>;  // [n-1] for skill n

inline int manaAfterSpawn(int mp) {
    return mp < kMaxMana ? mp + 1 : mp;
}
inline bool ready(int n, int mp) {
    return mp >= costOf(n);
}

// The skill that rings the ready sound at `mp`: the first (1 to 8) that is carried, costs
// exactly `mp` and whose ready control is not shown yet. Several skills reaching their cost
// together ring once; mana that passes a cost without landing on it rings nothing.
std::optional<int> readySoundSkill(int mp, const SkillFlags& carried, const SkillFlags& shown);

// The mana after skill n has been paid for: the cost is taken, except in the tutorial.
inline int manaAfterCast(int mp, int n, bool tutorial) {
    return tutorial ? mp : mp - costOf(n);
}

}  // namespace vantor::rules
