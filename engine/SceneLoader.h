#pragma once
// Builds scenes and objects from their JSON description (assets/scenes/<name>.json):
//   {"objects": [object...], "templates": [object...]}
//   object: {"name", "tag", "active", "space": "world"|"ui", "pos": [x, y(, z)], "size": [w, h],
//            "scale", "rotation", "order", "blocksPointer",
//            "components": [{"type": "Image", ...properties}], "events": {"animId":
//            "Class.handler"}, "children": [object...], "parent": "Name" (root objects only)}
//   "include": ["Game/board.json", ...] loads further parts of the same scene after this file.
//   "templateFamilies": [{"name": "Rune{NN}", "members": [0, 11], "template": {...},
//                         "extras": [{"members": [1, 10], "add": {...}}]}]
//     makes one template per number of `members` (inclusive): "{N}" in any string of the
//     template becomes the number, "{NN}" the number with two digits; each extra whose range
//     holds the number is merged into that member first (JSON merge patch).

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

class GameObject;
class Scene;
struct ObjectPrototype;

class SceneLoader {
public:
    // Fills `scene` from its file; returns an error text when it cannot.
    static std::optional<std::string> load(Scene& scene, const std::string& path);
    static std::optional<std::string> loadJson(Scene& scene, const nlohmann::json& json);
    // Builds one object (and its children) from its description; components are awake only
    // after the engine's next flush, so every object of a batch exists before any awake runs.
    static GameObject* buildObject(Scene& scene, const nlohmann::json& json, GameObject* parent);
    // Reads a template once into a prototype, and makes objects from it as buildObject would.
    static std::unique_ptr<ObjectPrototype> prototypeOf(Scene& scene, const nlohmann::json& json);
    static GameObject* buildFromPrototype(Scene& scene, const ObjectPrototype& prototype,
                                          GameObject* parent, const std::string& name);
    // The templates a family describes, in the order of their numbers.
    static std::vector<nlohmann::json> expandFamily(const nlohmann::json& family);
};

// Reads a colour given as "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
bool parseColor(const nlohmann::json& json, struct Color& out);

}  // namespace vantor
