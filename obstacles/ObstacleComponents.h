#pragma once
// The component types of the obstacles, for scene files.

namespace vantor {

class Engine;

void registerObstacles(Engine& engine);

}  // namespace vantor
