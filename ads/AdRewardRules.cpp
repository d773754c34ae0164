/*
 * Turns a reported amount into a stored whole number, then spends it once on a reward picked by
 * scene name.
 */
#include "ads/AdRewardRules.h"

#include <cmath>
#include <limits>

namespace vantor::ads {

int storedAmount(double reportedAmount) {
    // Out-of-range or not-a-number reports give nothing rather than undefined conversions.
    if (!(reportedAmount > -1)) return 0;
    if (reportedAmount >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    // Truncation goes toward zero, so 0.9 and -0.5 both store 0 and earn nothing later.
    return static_cast<int>(std::trunc(reportedAmount));
}

Reward takeReward(int& rewardAmount, std::string_view scene) {
    if (rewardAmount <= 0) return Reward::None;
    rewardAmount = 0;
    if (scene == "menu") return Reward::RewardPanel;
    if (scene == "Game") return Reward::FreeDelete;
    return Reward::Discarded;
}

}  // namespace vantor::ads
