#include "rules/SkillTable.h"

#include <algorithm>

namespace vantor::rules {
namespace {

// Skill 3's factor is 0.0334 rather than 1/30, so its gauge reads just over full at 30.
constexpr std::array<SkillRule, kSkillCount> kRules = {{
    {10, 0.1f},
    {20, 0.05f},
    {30, 0.0334f},
    {40, 0.025f},
    {10, 0.1f},
    {50, 0.02f},
    {40, 0.025f},
    {40, 0.025f},
}};

}  // namespace

const SkillRule& skillRule(int n) {
    return kRules[static_cast<std::size_t>(std::clamp(n, 1, kSkillCount) - 1)];
}

float gaugeFill(int n, int mp) {
    return static_cast<float>(mp) * skillRule(n).gaugeFactor;
}

}  // namespace vantor::rules
