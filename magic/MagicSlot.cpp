/*
 * Mirrors the loadout by switching objects found by name: MagicSlotManager pushes the state
 * through the static instance, and start asks it for a full refresh.
 */
#include "magic/MagicSlot.h"

#include "engine/SceneHelpers.h"
#include "magic/MagicSlotManager.h"

namespace vantor {

MagicSlot* MagicSlot::instance = nullptr;

void MagicSlot::start() {
    if (MagicSlotManager::instance) MagicSlotManager::instance->magicOnOff();
}

void MagicSlot::onDestroy() {
    // A later awake may have replaced the pointer, so only its current holder clears it.
    if (instance == this) instance = nullptr;
}

void MagicSlot::show(int n, bool carried) {
    showObject(engine(), "_Magic" + std::to_string(n), carried);
}

void registerMagicSlot(Engine& engine) {
    engine.registerComponent("MagicSlot",
                             [](const nlohmann::json&) { return std::make_unique<MagicSlot>(); });
}

}  // namespace vantor
