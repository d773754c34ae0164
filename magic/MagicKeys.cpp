/*
 * Turns the digit keys into calls on the game: the key labels are written once at start, while
 * each key press looks up afresh which skill stands on its slot.
 */
#include "magic/MagicKeys.h"

#include "board/GameManager.h"
#include "engine/Input.h"
#include "engine/SceneHelpers.h"
#include "magic/MagicSlotManager.h"

namespace vantor {

// Counts the carried skills upwards from 1: with 2, 5 and 7 carried, slot 1 passes over 2 and
// returns 5. A slot past the last carried skill gives 0.
int MagicKeys::skillOnSlot(int slot) {
    if (!MagicSlotManager::instance) return 0;
    int seen = 0;
    for (int n = 1; n <= rules::kSkillCount; ++n) {
        if (!MagicSlotManager::instance->carried(n)) continue;
        if (seen++ == slot) return n;
    }
    return 0;
}

void MagicKeys::start() {
    for (int slot = 0; slot < 4; ++slot) {
        if (int n = skillOnSlot(slot)) {
            setObjectText(engine(), "Magic" + std::to_string(n) + "key", std::to_string(slot + 1));
        }
    }
}

void MagicKeys::update() {
    static constexpr Key kSlotKeys[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
    GameManager* game = GameManager::instance;
    if (!game) return;
    for (int slot = 0; slot < 4; ++slot) {
        if (!engine().input().keyDown(kSlotKeys[slot])) continue;
        int n = skillOnSlot(slot);
        if (n == 0) continue;
        // The parent's state tells a dimmed skill from a hidden one: with the parent hidden too,
        // the key does nothing.
        GameObject* control = sceneObject(engine(), "Magic" + std::to_string(n) + "ON");
        // A dimmed skill's key says why it cannot be cast, as a press on it does.
        if (control && control->activeInHierarchy()) {
            game->useMagic(n);
        } else if (control && control->parent() && control->parent()->activeInHierarchy()) {
            game->whyNotMagic(n);
        }
    }
}

void registerMagicKeys(Engine& engine) {
    engine.registerComponent("MagicKeys",
                             [](const nlohmann::json&) { return std::make_unique<MagicKeys>(); });
}

}  // namespace vantor
