#pragma once
// What a locked mode, mission or level does when pressed: it shakes, plays the locked sound
// (the object "sfx_locked") and shows why it is locked in the toast LockedUI (its text
// LockedUITxt), so a press on a lock is never a dead press. `reason` is the text key.

#include <string>

#include "engine/Component.h"

namespace vantor {

class LockedNotice : public Component {
public:
    const char* className() const override { return "LockedNotice"; }
    void describe(Binder& binder) override;
    void press();

    std::string reason;  // a scene property: the text key of the reason
};

void registerLockedNotice(Engine& engine);

}  // namespace vantor
