#include "engine/RowLayout.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace vantor {

void RowLayout::start() {
    members_.clear();
    if (members.empty()) {
        members_ = gameObject().children();
    } else {
        for (const std::string& name : members) {
            if (GameObject* o = engine().findAny(name)) members_.push_back(o);
        }
    }
    layOut();
}

void RowLayout::update() {
    layOut();
}

void RowLayout::layOut() {
    std::vector<GameObject*> shown;
    float width = 0;
    for (GameObject* o : members_) {
        if (!o->activeSelf()) continue;
        if (!shown.empty()) width += gap;
        width += o->size().x * o->scale();
        shown.push_back(o);
    }
    // Named members are placed in their parent's frame, which is the row's frame when they are
    // children; top-level members are centred on the row's own x.
    float x = (members.empty() ? 0.0f : gameObject().localPosition().x) - width / 2;
    for (GameObject* o : shown) {
        float w = o->size().x * o->scale();
        Vec3 p = o->localPosition();
        p.x = x + w / 2;
        o->setLocalPosition(p);
        x += w + gap;
    }
}

}  // namespace vantor
