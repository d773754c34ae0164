#pragma once
// A second picture of the loadout (_Magic1.._Magic8, shown while the skill is carried), kept
// in step by MagicSlotManager; a scene may go without one.

#include <string>

#include "engine/Component.h"

namespace vantor {

class MagicSlot : public Component {
public:
    static MagicSlot* instance;

    const char* className() const override { return "MagicSlot"; }
    void awake() override { instance = this; }
    void start() override;
    void onDestroy() override;

    void show(int n, bool carried);
};

void registerMagicSlot(Engine& engine);

}  // namespace vantor
