#pragma once
// RewardUI, the one panel (in the menu, and over the board) that shows what a reward brought:
// the picture Reward1 (20 rubies), Reward2 (the magic set) or Reward3 (100 rubies) over a close
// button. Achievement claims and rewarded videos both show their reward through it.

namespace vantor {

class Engine;

constexpr int kRewardPictures = 3;

// Shows RewardUI with picture `picture` (1..3) alone and restarts its "restart" tween. A scene
// without the panel shows nothing.
void showRewardPanel(Engine& engine, int picture);

}  // namespace vantor
