#include "engine/SceneLoader.h"

#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace vantor {

bool parseColor(const nlohmann::json& json, Color& out) {
    if (json.is_string()) {
        std::string s = json.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        auto byte = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        try {
            out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        } catch (...) {
            return false;
        }
        return true;
    }
    if (json.is_array() && (json.size() == 3 || json.size() == 4)) {
        for (const auto& v : json) {
            if (!v.is_number()) return false;
        }
        out = {json[0].get<float>(), json[1].get<float>(), json[2].get<float>(),
               json.size() == 4 ? json[3].get<float>() : 1.0f};
        return true;
    }
    return false;
}

GameObject* SceneLoader::buildObject(Scene& scene, const nlohmann::json& json, GameObject* parent) {
    GameObject& object = scene.createObject(json.value("name", std::string("GameObject")), parent);
    if (json.contains("space")) {
        object.setSpace(json["space"] == "ui" ? Space::Ui : Space::World);
    }
    object.setTag(json.value("tag", std::string("Untagged")));
    if (json.contains("pos")) {
        const auto& p = json["pos"];
        object.setLocalPosition(
            {p.at(0).get<float>(), p.at(1).get<float>(), p.size() > 2 ? p[2].get<float>() : 0.0f});
    }
    if (json.contains("size")) {
        object.setSize({json["size"].at(0).get<float>(), json["size"].at(1).get<float>()});
    }
    object.setScale(json.value("scale", 1.0f));
    object.setRotation(json.value("rotation", 0.0f));
    object.setOrder(json.value("order", 0));
    object.setBlocksPointer(json.value("blocksPointer", false));
    // The starting transparency, before any animation has run (a fade-in begins unseen).
    object.animation().pose.alpha = json.value("alpha", 1.0f);
    if (json.contains("events")) {
        for (auto& [id, handler] : json["events"].items()) {
            object.animationEvents()[id] = handler.get<std::string>();
        }
    }
    if (json.contains("components")) {
        for (const auto& c : json["components"]) {
            std::string type = c.value("type", std::string());
            auto component = scene.engine().createComponent(type, c);
            if (!component) {
                throw std::runtime_error("object " + object.name() + ": unknown component type '" +
                                         type + "'");
            }
            object.attach(std::move(component));
        }
    }
    if (json.contains("children")) {
        for (const auto& child : json["children"])
            buildObject(scene, child, &object);
    }
    // Shown state last, so children are in place when it matters.
    object.active_ = json.value("active", true);
    return &object;
}

std::optional<std::string> SceneLoader::loadJson(Scene& scene, const nlohmann::json& json) {
    if (!json.is_object()) return "a scene file must hold a JSON object";
    try {
        if (json.contains("templates")) {
            for (const auto& t : json["templates"]) {
                scene.addTemplate(t.at("name").get<std::string>(), t);
            }
        }
        if (json.contains("objects")) {
            for (const auto& o : json["objects"]) {
                // "parent" places a root object of one scene part under an object of another.
                GameObject* parent = nullptr;
                if (o.contains("parent")) {
                    std::string name = o["parent"].get<std::string>();
                    parent = scene.findAny(name);
                    if (!parent) throw std::runtime_error("no parent object named " + name);
                }
                buildObject(scene, o, parent);
            }
        }
    } catch (const std::exception& e) {
        return std::string("scene ") + scene.name() + ": " + e.what();
    }
    return std::nullopt;
}

std::optional<std::string> SceneLoader::load(Scene& scene, const std::string& path) {
    std::ifstream in(path);
    if (!in) return "cannot open scene file " + path;
    auto json = nlohmann::json::parse(in, nullptr, false, true);
    if (json.is_discarded()) return "scene file " + path + " is not valid JSON";
    // A scene may be split into parts, one per concern: "include": ["Game/board.json", ...],
    // relative to the including file, loaded in order after the file's own content.
    if (auto error = loadJson(scene, json)) return error;
    if (json.contains("include")) {
        std::string dir = path.substr(0, path.find_last_of('/') + 1);
        for (const auto& part : json["include"]) {
            if (!part.is_string()) return "scene file " + path + ": include entries are file names";
            if (auto error = load(scene, dir + part.get<std::string>())) return error;
        }
    }
    return std::nullopt;
}

}  // namespace vantor
