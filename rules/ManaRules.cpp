/*
 * Finds the skill to ring for by trying numbers upwards, so the lowest wins when costs are equal.
 */
#include "rules/ManaRules.h"

namespace vantor::rules {

std::optional<int> readySoundSkill(int mp, const SkillFlags& carried, const SkillFlags& shown) {
    for (int n = 1; n <= kSkillCount; ++n) {
        auto i = static_cast<std::size_t>(n - 1);
        if (carried[i] && costOf(n) == mp && !shown[i]) return n;
    }
    return std::nullopt;
}

}  // namespace vantor::rules
