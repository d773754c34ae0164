#pragma once
// Hand-offs from the board to managers of other screens that a scene may not carry (the score
// records, rubies, sound): each does nothing when no such manager exists.

#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/FieldTable.h"
#include "engine/GameObject.h"

namespace vantor {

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
