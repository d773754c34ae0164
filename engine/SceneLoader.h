#pragma once
// Builds scenes and objects from their JSON description (assets/scenes/<name>.json):
//   {"objects": [object...], "templates": [object...]}
//   object: {"name", "tag", "active", "space": "world"|"ui", "pos": [x, y(, z)], "size": [w, h],
//            "scale", "rotation", "order", "blocksPointer",
//            "components": [{"type": "Image", ...properties}], "events": {"animId":
//            "Class.handler"}, "children": [object...], "parent": "Name" (root objects only)}
//   "include": ["Game/board.json", ...] loads further parts of the same scene after this file.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace vantor {

class GameObject;
class Scene;

class SceneLoader {
public:
    // Fills `scene` from its file; returns an error text when it cannot.
    static std::optional<std::string> load(Scene& scene, const std::string& path);
    static std::optional<std::string> loadJson(Scene& scene, const nlohmann::json& json);
    // Builds one object (and its children) from its description; components are awake only
    // after the engine's next flush, so every object of a batch exists before any awake runs.
    static GameObject* buildObject(Scene& scene, const nlohmann::json& json, GameObject* parent);
};

// Reads a colour given as "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
bool parseColor(const nlohmann::json& json, struct Color& out);

}  // namespace vantor
