#pragma once
// The order objects are drawn in (and hit-tested in reverse): world objects below interface
// objects; within a space by `order`, then parents before children in creation order.

#include <vector>

namespace vantor {

class Engine;
class GameObject;

// Every shown object of the kept objects and the current scene, back to front.
std::vector<GameObject*> drawOrder(const Engine& engine);

}  // namespace vantor
