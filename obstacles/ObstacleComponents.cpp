/*
 * Makes the obstacles' component type known to the engine by name, with a factory for fresh
 * instances.
 */
#include "obstacles/ObstacleComponents.h"

#include "engine/Engine.h"
#include "obstacles/DarkRune.h"

namespace vantor {

void registerObstacles(Engine& engine) {
    engine.registerComponent("DarkRune",
                             [](const nlohmann::json&) { return std::make_unique<DarkRune>(); });
}

}  // namespace vantor
