/*
 * Keeps an object's place in the tree, its shown state, its position and its components. Changes
 * to the tree or to a show flag raise one version number shared by all objects, which makes their
 * cached activeInHierarchy() answers stale at once. setActive() compares that answer before and
 * after the change and sends the difference down through components and children. Components enter
 * through attach(), which ties them to the object before the scene and the engine hear of them.
 */
#include "engine/GameObject.h"

#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace vantor {

// Goes through object_, which attach() sets, so a component cannot call this from its own
// constructor.
Scene& Component::scene() const {
    return *object_->scene();
}
Engine& Component::engine() const {
    return object_->scene()->engine();
}

namespace {
unsigned long nextSerial = 0;  // main thread only, like everything that makes objects
unsigned long showCount = 0;   // the same
}  // namespace

GameObject::GameObject(Scene* scene, std::string name)
    : scene_(scene), serial_(nextSerial++), shownAt_(showCount), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    // The scene gets the old name as an argument, because by then the object already answers with
    // the new one.
    std::string old = std::move(name_);
    name_ = std::move(name);
    if (scene_) scene_->renamed(this, old);
}

// Starts at 1 while each object's activeVersion_ starts at 0, so the first question is always
// worked out.
std::atomic<std::uint64_t> GameObject::hierarchyVersion_{1};

bool GameObject::activeInHierarchy() const {
    // Asked for every object several times a frame; the walk up is done again only after some
    // object was shown, hidden, moved to another parent or destroyed.
    const std::uint64_t version = hierarchyVersion_.load(std::memory_order_relaxed);
    if (activeVersion_ == version) return activeCached_;
    bool active = !destroyed_;
    for (const GameObject* o = this; o && active; o = o->parent_)
        active = o->active_;
    activeVersion_ = version;
    activeCached_ = active;
    return active;
}

void GameObject::hierarchyChanged() {
    hierarchyVersion_.fetch_add(1, std::memory_order_relaxed);
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    // Must be read before active_ changes; afterwards the earlier state is lost.
    bool was = activeInHierarchy();
    active_ = active;
    hierarchyChanged();
    // Raised before the notification, so all objects this show brings into view take the same new
    // number.
    if (active) ++showCount;
    notifyActiveChanged(was);
}

void GameObject::notifyActiveChanged(bool wasActive) {
    bool now = activeInHierarchy();
    // Under a hidden parent both answers are false, so neither components nor children are told.
    if (now == wasActive) return;
    if (now) shownAt_ = showCount;
    for (auto& c : components_) {
        if (now) {
            c->onEnable();
        } else {
            c->onDisable();
        }
    }
    for (GameObject* child : children_) {
        // A child hidden by its own flag stays hidden either way, and so does its subtree.
        if (child->active_) child->notifyActiveChanged(wasActive);
    }
}

Vec3 GameObject::position() const {
    Vec3 p = position_;
    for (const GameObject* o = parent_; o; o = o->parent_) {
        // World and canvas units cannot be added, so the sum ends at the first parent of another
        // space.
        if (o->space_ != space_) break;
        p = p + o->position_;
    }
    return p;
}

// The reverse of position(): with parents adding up to 120, asking for 125 stores 5.
void GameObject::setPosition(Vec3 p) {
    Vec3 base;
    for (const GameObject* o = parent_; o; o = o->parent_) {
        if (o->space_ != space_) break;
        base = base + o->position_;
    }
    position_ = p - base;
}

// position_ stays as it is, so the object shifts with its new parent; null makes it a root.
void GameObject::setParent(GameObject* parent) {
    if (parent_) {
        auto& siblings = parent_->children_;
        std::erase(siblings, this);
    }
    parent_ = parent;
    hierarchyChanged();
    if (parent_) parent_->children_.push_back(this);
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (GameObject* child : children_) {
        if (child->name_ == name) return child;
    }
    // Direct children were all tried first, so a near match wins over a deeper one in an earlier
    // branch.
    for (GameObject* child : children_) {
        if (GameObject* deeper = child->findChild(name)) return deeper;
    }
    return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    updating_ = true;
    scene_->componentAdded(this);
    scene_->engine().componentAttached(*raw);
}

Component* GameObject::findComponent(const std::string& className) const {
    for (auto& c : components_) {
        if (className == c->className()) return c.get();
    }
    return nullptr;
}

Binder& GameObject::binderOf(Component& component) {
    // The lookup inserts an empty slot for a new component, which is then filled once.
    auto& slot = binders_[&component];
    if (!slot) {
        slot = std::make_unique<Binder>();
        component.describe(*slot);
    }
    return *slot;
}

}  // namespace vantor
