/*
 * Turns JSON descriptions into live scene objects by two routes. A scene file goes through load(),
 * which parses it, hands it to loadJson() and then loads its included parts; loadJson() registers
 * the templates first and then builds the objects with the recursive buildObject(). A template can
 * also be read by prototypeOf() and turned into objects by buildFromPrototype(), which sets the
 * same properties as buildObject(), so a new property has to be added to all three. Broken
 * descriptions throw while they are read, and loadJson() turns the exception into an error text
 * that load() passes up.
 */
#include "engine/SceneLoader.h"

#include <cstdio>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectPrototype.h"
#include "engine/Scene.h"

namespace vantor {

bool parseColor(const nlohmann::json& json, Color& out) {
    if (json.is_string()) {
        std::string s = json.get<std::string>();
        // Seven characters are '#' and three pairs of digits, nine add a pair for alpha. Checking
        // the length first keeps s[0] and the substr() calls below in range.
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // Two hex digits from position `at`, scaled to 0..1: "#ff8000" gives 255/255 = 1, 128/255
        // = about 0.5 and 0, with alpha 1 because there is no fourth pair.
        auto byte = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        // stoi throws when a pair does not begin with a number. The braces are worked out before
        // the assignment, so `out` keeps its old value on failure.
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
        // The numbers are taken as they stand, without clamping; a missing fourth one means
        // opaque.
        out = {json[0].get<float>(), json[1].get<float>(), json[2].get<float>(),
               json.size() == 4 ? json[3].get<float>() : 1.0f};
        return true;
    }
    return false;
}

// The object is in the scene from the first line on, and an exception from a later step does not
// remove it. Components are attached before the children are built, and the children go through
// this same method with the new object as their parent.
GameObject* SceneLoader::buildObject(Scene& scene, const nlohmann::json& json, GameObject* parent) {
    GameObject& object = scene.createObject(json.value("name", std::string("GameObject")), parent);
    // Without "space" the object keeps what createObject() gave it; a value other than "ui" means
    // world.
    if (json.contains("space")) {
        object.setSpace(json["space"] == "ui" ? Space::Ui : Space::World);
    }
    object.setTag(json.value("tag", std::string("Untagged")));
    if (json.contains("pos")) {
        const auto& p = json["pos"];
        // at() throws when there are fewer than two coordinates, while the third is optional and
        // defaults to 0.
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
    GameObject::hierarchyChanged();
    return &object;
}

// Uses the same defaults as buildObject(). Space, position and size carry a has-flag, because
// buildObject() leaves those three alone when they are missing and the copy must do the same.
std::unique_ptr<ObjectPrototype> SceneLoader::prototypeOf(Scene& scene,
                                                          const nlohmann::json& json) {
    auto p = std::make_unique<ObjectPrototype>();
    p->name = json.value("name", std::string("GameObject"));
    p->tag = json.value("tag", std::string("Untagged"));
    if (json.contains("space")) {
        p->hasSpace = true;
        p->space = json["space"] == "ui" ? Space::Ui : Space::World;
    }
    if (json.contains("pos")) {
        const auto& pos = json["pos"];
        p->hasPosition = true;
        p->position = {pos.at(0).get<float>(), pos.at(1).get<float>(),
                       pos.size() > 2 ? pos[2].get<float>() : 0.0f};
    }
    if (json.contains("size")) {
        p->hasSize = true;
        p->size = {json["size"].at(0).get<float>(), json["size"].at(1).get<float>()};
    }
    p->scale = json.value("scale", 1.0f);
    p->rotation = json.value("rotation", 0.0f);
    p->order = json.value("order", 0);
    p->blocksPointer = json.value("blocksPointer", false);
    p->alpha = json.value("alpha", 1.0f);
    p->active = json.value("active", true);
    if (json.contains("events")) {
        for (auto& [id, handler] : json["events"].items())
            p->events[id] = handler.get<std::string>();
    }
    if (json.contains("components")) {
        for (const auto& c : json["components"]) {
            std::string type = c.value("type", std::string());
            auto sample = scene.engine().createComponent(type, c);
            if (!sample) {
                throw std::runtime_error("object " + p->name + ": unknown component type '" + type +
                                         "'");
            }
            // A trial clone shows whether the component can be copied. If it gives nothing the
            // sample is dropped, and the empty pointer later tells buildFromPrototype() to create
            // the component from its type and description.
            if (!sample->clone()) sample.reset();  // made from its description every time
            p->components.push_back({type, c, std::move(sample)});
        }
    }
    if (json.contains("children")) {
        for (const auto& child : json["children"])
            p->children.push_back(std::move(*prototypeOf(scene, child)));
    }
    return p;
}

// The caller's `name` replaces p.name for the top object, while children keep the names stored in
// their own prototypes.
GameObject* SceneLoader::buildFromPrototype(Scene& scene, const ObjectPrototype& p,
                                            GameObject* parent, const std::string& name) {
    GameObject& object = scene.createObject(name, parent);
    if (p.hasSpace) object.setSpace(p.space);
    object.setTag(p.tag);
    if (p.hasPosition) object.setLocalPosition(p.position);
    if (p.hasSize) object.setSize(p.size);
    object.setScale(p.scale);
    object.setRotation(p.rotation);
    object.setOrder(p.order);
    object.setBlocksPointer(p.blocksPointer);
    object.animation().pose.alpha = p.alpha;
    object.animationEvents() = p.events;
    // Same order as in buildObject(): components first, then children. Unknown component types
    // were already refused when the prototype was read.
    for (const auto& part : p.components) {
        auto component = part.sample ? part.sample->clone()
                                     : scene.engine().createComponent(part.type, part.description);
        object.attach(std::move(component));
    }
    for (const auto& child : p.children)
        buildFromPrototype(scene, child, &object, child.name);
    object.active_ = p.active;
    GameObject::hierarchyChanged();
    return &object;
}

namespace {

// Every "{N}" in the strings of `json` becomes `n`, every "{NN}" `n` with two digits.
void substituteNumber(nlohmann::json& json, int n) {
    if (json.is_string()) {
        std::string text = json.get<std::string>();
        char two[8];
        std::snprintf(two, sizeof two, "%02d", n);
        // For n = 7, "{NN}" becomes "07" and "{N}" becomes "7". Neither key is contained in the
        // other, and the inserted digits hold no brace, so the search can go on from the same
        // place and still ends.
        for (auto [key, value] : {std::pair<std::string, std::string>{"{NN}", two},
                                  std::pair<std::string, std::string>{"{N}", std::to_string(n)}}) {
            for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
                text.replace(at, key.size(), value);
        }
        json = text;
    } else if (json.is_structured()) {
        // Iterating over an object visits its values, so placeholders in keys are left as they
        // are.
        for (auto& item : json)
            substituteNumber(item, n);
    }
}

bool inRange(const nlohmann::json& range, int n) {
    return n >= range.at(0).get<int>() && n <= range.at(1).get<int>();
}

}  // namespace

std::vector<nlohmann::json> SceneLoader::expandFamily(const nlohmann::json& family) {
    std::vector<nlohmann::json> templates;
    const auto& members = family.at("members");
    // Both ends count: [0, 11] makes twelve templates, and a range whose first number is above its
    // last makes none.
    for (int n = members.at(0).get<int>(); n <= members.at(1).get<int>(); ++n) {
        // A fresh copy for each number, since the merge and the substitution below change it.
        nlohmann::json t = family.at("template");
        if (family.contains("extras")) {
            for (const auto& extra : family["extras"]) {
                // Extras are applied in file order, so a later one overrides an earlier one on the
                // same key, and a null in "add" removes the key.
                if (inRange(extra.at("members"), n)) t.merge_patch(extra.at("add"));
            }
        }
        // Set after the merges, so the family's name wins over one in the template or an extra,
        // and before the substitution, so "Rune{NN}" becomes "Rune07" for 7.
        t["name"] = family.at("name");
        substituteNumber(t, n);
        templates.push_back(std::move(t));
    }
    return templates;
}

std::optional<std::string> SceneLoader::loadJson(Scene& scene, const nlohmann::json& json) {
    if (!json.is_object()) return "a scene file must hold a JSON object";
    try {
        if (json.contains("templates")) {
            for (const auto& t : json["templates"]) {
                scene.addTemplate(t.at("name").get<std::string>(), t);
            }
        }
        if (json.contains("templateFamilies")) {
            for (const auto& family : json["templateFamilies"]) {
                for (auto& t : expandFamily(family)) {
                    std::string name = t.at("name").get<std::string>();
                    scene.addTemplate(name, std::move(t));
                }
            }
        }
        if (json.contains("objects")) {
            for (const auto& o : json["objects"]) {
                // "parent" places a root object of one scene part under an object of another.
                GameObject* parent = nullptr;
                // The parent is looked up at this moment, so it must come from an earlier entry or
                // from a part loaded before this one.
                if (o.contains("parent")) {
                    std::string name = o["parent"].get<std::string>();
                    parent = scene.findAny(name);
                    if (!parent) throw std::runtime_error("no parent object named " + name);
                }
                buildObject(scene, o, parent);
            }
        }
    } catch (const std::exception& e) {
        // Loading stops at the first exception. Templates and objects added before it are not
        // taken back here.
        return std::string("scene ") + scene.name() + ": " + e.what();
    }
    return std::nullopt;
}

std::optional<std::string> SceneLoader::load(Scene& scene, const std::string& path) {
    std::ifstream in(path);
    if (!in) return "cannot open scene file " + path;
    // The last two arguments make a syntax error return a discarded value instead of throwing, and
    // let the file contain comments.
    auto json = nlohmann::json::parse(in, nullptr, false, true);
    if (json.is_discarded()) return "scene file " + path + " is not valid JSON";
    // A scene may be split into parts, one per concern: "include": ["Game/board.json", ...],
    // relative to the including file, loaded in order after the file's own content.
    if (auto error = loadJson(scene, json)) return error;
    if (json.contains("include")) {
        // Keeps the path up to and including its last slash: "a/b.json" gives "a/". Without a
        // slash, npos + 1 wraps to 0 and the directory is empty. A nested part resolves its own
        // includes against its own path.
        std::string dir = path.substr(0, path.find_last_of('/') + 1);
        for (const auto& part : json["include"]) {
            if (!part.is_string()) return "scene file " + path + ": include entries are file names";
            if (auto error = load(scene, dir + part.get<std::string>())) return error;
        }
    }
    return std::nullopt;
}

}  // namespace vantor
