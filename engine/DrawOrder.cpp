/*
 * Walks the current scene, if there is one, and then the kept objects from their roots down,
 * gathering what is shown, and sorts the result. The sort is stable, so ties keep the order of the
 * walk.
 */
#include "engine/DrawOrder.h"

#include <algorithm>

#include "engine/Engine.h"

namespace vantor {
namespace {

void collect(GameObject* object, std::vector<GameObject*>& out) {
    // A hidden or destroyed object takes its whole subtree out of the list.
    if (!object->activeSelf() || object->destroyed()) return;
    out.push_back(object);
    for (GameObject* child : object->children())
        collect(child, out);
}

void collectRoots(const Scene& scene, std::vector<GameObject*>& out) {
    for (const auto& o : scene.objects()) {
        if (!o->parent()) collect(o.get(), out);
    }
}

// Children inherit the order of their parent unless they set a higher one.
int effectiveOrder(const GameObject* o) {
    // Order 2 under a parent of 5 counts as 5; order 7 there stays 7.
    int order = o->order();
    for (const GameObject* p = o->parent(); p; p = p->parent())
        order = std::max(order, p->order());
    return order;
}

}  // namespace

std::vector<GameObject*> drawOrder(const Engine& engine) {
    std::vector<GameObject*> out;
    if (engine.scene()) collectRoots(*engine.scene(), out);
    collectRoots(const_cast<Engine&>(engine).keep(), out);
    std::stable_sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) {
        if (a->space() != b->space()) return a->space() == Space::World;
        return effectiveOrder(a) < effectiveOrder(b);
    });
    return out;
}

}  // namespace vantor
