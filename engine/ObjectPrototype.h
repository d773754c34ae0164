#pragma once
// A template read once: everything an object of the template gets, with a sample of each
// component to copy. Making an object from it costs a few copies instead of a walk through
// the template's JSON and a component factory per component.

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace vantor {

struct ObjectPrototype {
    struct ComponentPart {
        std::string type;
        nlohmann::json description;         // for types that cannot be copied
        std::unique_ptr<Component> sample;  // copied for every object, when its type can be
    };

    std::string name;
    std::string tag = "Untagged";
    bool hasSpace = false;
    Space space = Space::World;
    bool hasPosition = false;
    Vec3 position;
    bool hasSize = false;
    Vec2 size;
    float scale = 1;
    float rotation = 0;
    int order = 0;
    bool blocksPointer = false;
    float alpha = 1;
    bool active = true;
    std::map<std::string, std::string> events;
    std::vector<ComponentPart> components;
    std::vector<ObjectPrototype> children;
};

}  // namespace vantor
