/*
 * Stateless rules: a reported amount is filtered and truncated to an int that the caller stores,
 * and a later call trades it for one reward.
 */
#include "ads/AdRewardRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor::ads {

int storedAmount(double reportedAmount) {
    // Out-of-range or not-a-number reports give nothing rather than undefined conversions.
    if (!(reportedAmount > -1)) return 0;
    if (reportedAmount >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(reportedAmount));
}

std::optional<int> acceptReport(const VideoRewardState& state, double reportedAmount) {
    if (state.handedOut) return std::nullopt;
    return storedAmount(reportedAmount);
}

double reloadDelay(int attempts) {
    double delay = 5;
    // Five attempts double 5 up to 80, which the cap below cuts to 60; zero or fewer attempts
    // still wait 5.
    for (int i = 1; i < attempts && delay < 60; ++i)
        delay *= 2;
    return std::min(delay, 60.0);
}

Reward takeReward(int& rewardAmount, std::string_view scene, VideoFor purpose) {
    if (rewardAmount <= 0) return Reward::None;
    // Cleared before the scene is looked at, so a discarded reward does not come up again on the
    // next call.
    rewardAmount = 0;
    if (scene == "menu") return Reward::RewardPanel;
    if (scene == "Game")
        return purpose == VideoFor::Energy ? Reward::RewardPanel : Reward::FreeDelete;
    return Reward::Discarded;
}

}  // namespace vantor::ads
