#include "board/MergeJuice.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"

namespace vantor {

void MergeJuice::update() {
    float dt = engine().deltaTime();
    for (Flourish& f : live_) {
        f.age += dt;
        if (f.age < lifetime) continue;
        if (f.spares->size() < kSparesKept) {
            f.object->setActive(false);
            f.spares->push_back(f.object);
        } else {
            scene().destroy(f.object);
        }
    }
    std::erase_if(live_, [this](const Flourish& f) { return f.age >= lifetime; });
}

GameObject* MergeJuice::take(const std::string& templateName, std::vector<GameObject*>& spares,
                             Vec3 at) {
    if (spares.empty()) return scene().instantiate(templateName, at);
    GameObject* object = spares.back();
    spares.pop_back();
    object->setLocalPosition(at);
    object->setActive(true);
    object->animation().history.clear();  // a new flourish: what the old one played is over
    return object;
}

void MergeJuice::merged(Vec3 at, int level, int points) {
    if (GameObject* flash = take(flashTemplate, spareFlashes_, at)) {
        // The flash takes the colour of the rune it makes, and its sparks follow.
        GameObject* sparks = flash->findChild("Sparks");
        auto* burst = sparks ? sparks->getComponent<ParticleEffect>() : nullptr;
        if (level >= 0 && level < static_cast<int>(tints.size())) {
            if (auto* glow = flash->getComponent<Image>()) glow->color = tints[level];
            if (burst) burst->color = tints[level];
        }
        // A new flash bursts as it wakes; a kept one bursts anew.
        if (burst && !burst->isPlaying()) burst->play();
        engine().playAnimation(*flash, "MergeFlash");
        live_.push_back({flash, &spareFlashes_, 0});
    }
    // The points start a little above the cell's centre, over the new rune's glyph, a little
    // to the left and rising less than a cell: never beside a level mark (bottom right of
    // every rune), where "+8" next to a "0" would read "+80".
    if (GameObject* label = take(pointsTemplate, spareLabels_, {at.x - 0.2f, at.y + 0.3f, at.z})) {
        if (auto* text = label->getComponent<Text>()) {
            std::string shown(1, '+');
            shown.append(std::to_string(points));  // appended: GCC 12 misreads a concatenation
            text->text = std::move(shown);
        }
        engine().playAnimation(*label, "PointsFloat");
        live_.push_back({label, &spareLabels_, 0});
    }
}

void showMergeFlourish(Engine& engine, Vec3 at, int level, int points) {
    if (GameObject* holder = engine.findAny("MergeJuice")) {
        if (auto* juice = holder->getComponent<MergeJuice>()) juice->merged(at, level, points);
    }
}

void hideLevelLabel(GameObject& rune) {
    if (GameObject* label = rune.findChild("Lv")) label->setActive(false);
}

}  // namespace vantor
