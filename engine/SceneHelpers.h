#pragma once
// The small jobs every manager does on its scene's objects by name: show or hide, restart an
// animation, write a text, play a sound; and the hand-offs to managers of other screens that a
// scene may not carry (each does nothing when no such manager exists).

#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/FieldTable.h"
#include "engine/GameObject.h"
#include "engine/Widgets.h"

namespace vantor {

// Shown or hidden.
inline GameObject* sceneObject(Engine& engine, const std::string& name) {
    return engine.findAny(name);
}

inline void showObject(Engine& engine, const std::string& name, bool visible) {
    if (GameObject* o = engine.findAny(name)) o->setActive(visible);
}

inline void animateObject(Engine& engine, const std::string& name, const std::string& id) {
    if (GameObject* o = engine.findAny(name)) engine.playAnimation(*o, id);
}

// The first Text of the object or of its children.
inline void setObjectText(Engine& engine, const std::string& name, const std::string& text) {
    if (GameObject* o = engine.findAny(name)) {
        if (auto* t = o->getComponentInChildren<Text>()) t->text = text;
    }
}

inline void setObjectTextColor(Engine& engine, const std::string& name, Color color) {
    if (GameObject* o = engine.findAny(name)) {
        if (auto* t = o->getComponentInChildren<Text>()) t->color = color;
    }
}

inline void playObjectSound(Engine& engine, const std::string& name) {
    if (GameObject* o = engine.findAny(name)) {
        if (auto* source = o->getComponent<AudioSource>()) source->play();
    }
}

// Runs "Class.handler" on the manager of that class; false when there is none.
inline bool handOff(Engine& engine, const std::string& managerClass, const std::string& handler) {
    Component* manager = engine.manager(managerClass);
    if (!manager) return false;
    return engine.callHandler(managerClass + "." + handler, &manager->gameObject());
}

// A whole-number field of a manager, or nothing when the manager or the field is missing.
inline std::optional<int> managerInt(Engine& engine, const std::string& managerClass,
                                     const std::string& field) {
    if (!engine.manager(managerClass)) return std::nullopt;
    auto text = engine.getField(managerClass, field);
    int value = 0;
    if (!text || !FieldTable::parse(*text, value)) return std::nullopt;
    return value;
}

}  // namespace vantor
