#pragma once
// The rules of the rewarded video, free of any scene: the platform's reward handler only
// stores the amount; the frame step hands out what is stored, by the scene it runs in.

#include <string_view>

namespace vantor::ads {

// What the reward handler stores: the amount truncated to a whole number. A later report
// before the frame step replaces the earlier one.
int storedAmount(double reportedAmount);

enum class Reward {
    None,         // nothing stored, or an amount of 0 or less
    Discarded,    // a reward in a scene that has nothing to give
    RewardPanel,  // the menu: its reward panel opens
    FreeDelete,   // the board: one free cast of the deletion skill
};

// The frame step: takes what `rewardAmount` holds (it is 0 afterwards whenever it was > 0)
// and says what `scene` hands out for it.
Reward takeReward(int& rewardAmount, std::string_view scene);

// Whether the handing out counts as one advertisement watched to the end.
inline bool countsAsWatched(Reward reward) {
    return reward != Reward::None;
}

}  // namespace vantor::ads
