/*
 * Keeps the facade's non-template parts out of the header, since naming a context object needs the
 * full GameObject type.
 */
#include "app/DebugDel.h"

#include "engine/GameObject.h"

namespace vantor {

void DebugDel::Assert(bool condition) {
    if (!condition) vantor::Log::write(LogType::Assert, "Assertion failed");
}

std::string DebugDel::contextSuffix(const GameObject* context) {
    return context ? " (" + context->name() + ")" : std::string();
}

}  // namespace vantor
