#pragma once
// The eight magic skills as numbers: what each costs in mana and how its charge gauge fills.
// Every per-skill family of names (useMagic1, magic1, totalMagic1 ...) counts the skills 1 to 8
// in this order.

#include <array>
#include <cstddef>

namespace vantor::rules {

inline constexpr int kSkillCount = 8;
inline constexpr int kMaxMana = 60;

enum class Skill : int {
    Shuffle = 1,
    Swap = 2,
    Clear = 3,
    Delete = 4,
    Summon = 5,
    Cure = 6,
    MoreMoves = 7,
    MoreTime = 8,
};

struct SkillRule {
    int cost;           // the mana it takes, and the mana at which it becomes ready
    float gaugeFactor;  // gauge fill per point of mana: full exactly at the cost
};

// The rule of skill n (1 to 8).
const SkillRule& skillRule(int n);
inline int costOf(int n) {
    return skillRule(n).cost;
}
inline bool validSkill(int n) {
    return n >= 1 && n <= kSkillCount;
}

// The charge gauge of skill n at `mp` mana: mp x factor, 1 at the cost (more shows as full).
float gaugeFill(int n, int mp);

}  // namespace vantor::rules
