#pragma once
// One reward of the gift list: each time the object is shown (LootBox picked it) it runs its
// bindings once, "StaminaManager.Energy10" for instance. So the reward is granted when the
// gift is opened, whether or not the player closes its panel.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace vantor {

class GiftReward : public Component {
public:
    const char* className() const override { return "GiftReward"; }
    void onEnable() override;

    std::vector<std::string> grant;
    int granted = 0;  // times this reward was handed out in the scene
};

}  // namespace vantor
