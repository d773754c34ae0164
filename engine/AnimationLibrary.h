#pragma once
// Named animations defined as data (assets/animations.json): keyframe tracks of scale, alpha,
// offset, rotation and tint over a duration, optionally looping, optionally with an end event.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/AnimationState.h"

namespace vantor {

struct Keyframe {
    float t = 0;  // 0..1 of the duration
    float value = 0;
};

struct AnimationDef {
    std::string id;
    float duration = 0.3f;
    bool loop = false;
    // A looping ornament (a pulse, a bob): while the player leaves the game alone it plays to
    // the end of its cycle and holds still there, so a screen at rest draws nothing.
    bool ornament = false;
    std::vector<Keyframe> scale, alpha, offsetX, offsetY, rotation, tintR, tintG, tintB;
    std::string event;  // default event handler, "Class.handler"; objects may bind their own
    float eventAt = 1;  // when the event runs, as a fraction of the duration (1: at the end)
};

class AnimationLibrary {
public:
    // Reads definitions; returns an error text for the first malformed entry.
    std::optional<std::string> load(const nlohmann::json& definitions);
    const AnimationDef* find(const std::string& id) const;
    void add(AnimationDef def) { defs_[def.id] = std::move(def); }

    static AnimationPose poseAt(const AnimationDef& def, float time);

private:
    std::map<std::string, AnimationDef> defs_;
};

}  // namespace vantor
