#pragma once
// Guards a button against double taps: a click disables it for 0.7 seconds.

#include "engine/Component.h"

namespace vantor {

class Button;

class DelayButton : public Component {
public:
    static constexpr double kGuardSeconds = 0.7;
    const char* className() const override { return "DelayButton"; }
    void awake() override;
    void describe(Binder& binder) override;

    void delayButton();
    void onButton();

    Button* _button = nullptr;
};

}  // namespace vantor
