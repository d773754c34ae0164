#include "economy/LootBox.h"

#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace vantor {

void LootBox::pick(const std::vector<std::string>& list, std::string& picked) {
    if (list.empty()) {
        Log::warning("LootBox: nothing to pick from an empty list");
        return;
    }
    const int index = engine().random().range(0, static_cast<int>(list.size()));
    picked = list[static_cast<size_t>(index)];
    for (const std::string& name : list) {
        if (GameObject* object = engine().findAny(name)) object->setActive(false);
    }
    // Shown after the others are hidden, so a pick of the object already on screen still
    // counts as newly shown.
    if (GameObject* chosen = engine().findAny(picked)) {
        chosen->setActive(true);
    } else {
        Log::warning("LootBox: no object named " + picked);
    }
}

void LootBox::describe(Binder& b) {
    b.handler("Gift", [this] { Gift(); });
    b.handler("Box", [this] { Box(); });
    b.field("lastGift", lastGift);
    b.field("lastBox", lastBox);
}

}  // namespace vantor
