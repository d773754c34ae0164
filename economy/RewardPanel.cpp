/*
 * Sets the pictures before activating the panel, so it appears with the right one.
 */
#include "economy/RewardPanel.h"

#include <string>

#include "engine/Engine.h"

namespace vantor {

void showRewardPanel(Engine& engine, int picture) {
    GameObject* panel = engine.findAny("RewardUI");
    if (!panel) return;
    // Picture 2 hides Reward1 and Reward3; missing pictures are skipped.
    for (int n = 1; n <= kRewardPictures; ++n) {
        if (GameObject* shown = engine.findAny("Reward" + std::to_string(n)))
            shown->setActive(n == picture);
    }
    panel->setActive(true);
    engine.playAnimation(*panel, "restart");
}

}  // namespace vantor
