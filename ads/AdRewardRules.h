#pragma once
// The rules of the rewarded video, free of any scene: the platform's reward handler only
// stores the amount; the frame step hands out what is stored, by the scene it runs in.

#include <optional>
#include <string_view>

namespace vantor::ads {

// What the reward handler stores: the amount truncated to a whole number. A later report
// before the frame step replaces the earlier one.
int storedAmount(double reportedAmount);

enum class Reward {
    None,         // nothing stored, or an amount of 0 or less
    Discarded,    // a reward in a scene that has nothing to give
    RewardPanel,  // the reward panel opens with the video's energy
    FreeDelete,   // the board: one free cast of the deletion skill
};

// What a video was shown for: the scene's own reward (the menu's energy, the board's help
// offer), or energy wherever it plays (the energy offer's video, over the board too).
enum class VideoFor { SceneReward, Energy };

// The frame step: takes what `rewardAmount` holds (it is 0 afterwards whenever it was > 0)
// and says what `scene` hands out for it. Energy comes only where the reward panel is (the
// menu and the board).
Reward takeReward(int& rewardAmount, std::string_view scene,
                  VideoFor purpose = VideoFor::SceneReward);

// One reward per video: a report that comes after the video's reward was handed out (a
// service that reports twice) is dropped until the next video is shown.
struct VideoRewardState {
    bool handedOut = false;  // the shown video's reward went out
};
// The amount to store for a report, or nullopt when it is to be dropped.
std::optional<int> acceptReport(const VideoRewardState& state, double reportedAmount);

// The wait before asking again for a video that has not loaded, after `attempts` asks: 5, 10,
// 20, 40, then 60 seconds.
double reloadDelay(int attempts);

// Whether the handing out counts as one advertisement watched to the end.
inline bool countsAsWatched(Reward reward) {
    return reward != Reward::None;
}

}  // namespace vantor::ads
