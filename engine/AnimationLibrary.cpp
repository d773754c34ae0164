/*
 * Reads keyframe tracks from JSON into definitions kept by id, and samples them into a pose for a
 * given time. load passes each track through readTrack, which sorts it by t, and sample relies on
 * that order; definitions stored through add are not sorted, so their keys must already be in
 * order. A track left out stays empty, and poseAt then uses the neutral value.
 */
#include "engine/AnimationLibrary.h"

#include <algorithm>

namespace vantor {
namespace {

float sample(const std::vector<Keyframe>& keys, float t, float fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().t) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            float span = b.t - a.t;
            float u = span > 0 ? (t - a.t) / span : 1;
            // Smoothstep easing between keys reads softer than linear motion.
            u = u * u * (3 - 2 * u);
            // With keys (0, 1) and (0.5, 2), t = 0.125 gives u = 0.25, eased to 0.15625, so the
            // value is 1.15625.
            return a.value + (b.value - a.value) * u;
        }
    }
    return keys.back().value;
}

bool readTrack(const nlohmann::json& def, const char* key, std::vector<Keyframe>& out) {
    if (!def.contains(key)) return true;
    const auto& track = def[key];
    if (!track.is_array()) return false;
    for (const auto& k : track) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) return false;
        out.push_back(Keyframe{k[0].get<float>(), k[1].get<float>()});
    }
    // Stable, so keys with equal t keep their listed order and form a jump: the earlier value
    // holds at t itself, the later one starts the motion after it.
    std::stable_sort(out.begin(), out.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.t < b.t; });
    return true;
}

}  // namespace

std::optional<std::string> AnimationLibrary::load(const nlohmann::json& definitions) {
    if (!definitions.is_object()) return "animation definitions must be a JSON object";
    for (const auto& [id, def] : definitions.items()) {
        if (!def.is_object()) return "animation " + id + " must be an object";
        AnimationDef a;
        a.id = id;
        a.duration = def.value("duration", 0.3f);
        a.loop = def.value("loop", false);
        a.ornament = a.loop && def.value("ornament", false);
        a.event = def.value("event", std::string());
        a.eventAt = def.value("eventAt", 1.0f);
        bool ok = readTrack(def, "scale", a.scale) && readTrack(def, "alpha", a.alpha) &&
                  readTrack(def, "x", a.offsetX) && readTrack(def, "y", a.offsetY) &&
                  readTrack(def, "rotation", a.rotation) && readTrack(def, "r", a.tintR) &&
                  readTrack(def, "g", a.tintG) && readTrack(def, "b", a.tintB);
        if (!ok) return "animation " + id + " has a malformed track (expected [[t, value], ...])";
        // Entries stored before a malformed one stay in the library when load returns its error.
        defs_[id] = std::move(a);
    }
    return std::nullopt;
}

// Map nodes do not move, so the pointer survives later additions; storing the same id again
// overwrites the definition behind it.
const AnimationDef* AnimationLibrary::find(const std::string& id) const {
    auto it = defs_.find(id);
    return it == defs_.end() ? nullptr : &it->second;
}

AnimationPose AnimationLibrary::poseAt(const AnimationDef& def, float time) {
    // Time past the duration holds the final pose even for a looping definition, so the caller
    // must wrap it. A duration of zero goes straight to the end.
    float t = def.duration > 0 ? std::clamp(time / def.duration, 0.0f, 1.0f) : 1.0f;
    AnimationPose pose;
    pose.scale = sample(def.scale, t, 1);
    pose.alpha = sample(def.alpha, t, 1);
    pose.offset = {sample(def.offsetX, t, 0), sample(def.offsetY, t, 0)};
    pose.rotation = sample(def.rotation, t, 0);
    pose.tint = {sample(def.tintR, t, 1), sample(def.tintG, t, 1), sample(def.tintB, t, 1), 1};
    return pose;
}

}  // namespace vantor
