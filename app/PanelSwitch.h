#pragma once
// Shows and hides panels when its button is pressed: scene data names the panels, so a menu
// can open a sub-panel without a handler of its own ("PanelSwitch.apply" in the button's
// bindings).

#include <string>
#include <vector>

#include "engine/Component.h"

namespace vantor {

class PanelSwitch : public Component {
public:
    const char* className() const override { return "PanelSwitch"; }
    void describe(Binder& binder) override;
    void apply();

    std::vector<std::string> show;
    std::vector<std::string> hide;
};

void registerPanelSwitch(Engine& engine);

}  // namespace vantor
