#pragma once
// The number keys 1 to 4 cast the Game screen's carried skills, in the order their slots
// stand (skill order); a key does what a tap on that slot's ready control does, and while the
// control is dark what a press on the dimmed skill does (the reason it cannot be cast). Each slot
// shows its key in the text MagicNkey.

#include "engine/Component.h"

namespace vantor {

class MagicKeys : public Component {
public:
    const char* className() const override { return "MagicKeys"; }
    void start() override;
    void update() override;

private:
    // The carried skill on slot `slot` (0 to 3), or 0.
    static int skillOnSlot(int slot);
};

void registerMagicKeys(Engine& engine);

}  // namespace vantor
