#pragma once
// A named object of a scene: tag, show/hide, position, parent and children, and the components
// that give it behaviour. Objects are owned by their scene (or by the engine when persistent).

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationState.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace vantor {

class Binder;

// World objects are placed in world units (the camera is 20 units tall); interface objects in
// the 1080 x 1920 reference canvas, origin at the centre, y up.
enum class Space { World, Ui };

class GameObject {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }

    // Show/hide. activeInHierarchy is false when the object or any parent is hidden.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    // Rises with every show: the objects that one show brought into view share its number, and
    // the panel the player opened last holds the highest. Objects made since count as shown
    // with the latest show.
    unsigned long shownAt() const { return shownAt_; }

    // Position relative to the parent (world units or canvas units by space).
    Vec3 localPosition() const { return position_; }
    void setLocalPosition(Vec3 p) { position_ = p; }
    Vec3 position() const;  // accumulated through the parents
    void setPosition(Vec3 p);
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    float scale() const { return scale_; }
    void setScale(float s) { scale_ = s; }
    float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    int order() const { return order_; }
    void setOrder(int order) { order_ = order; }
    Space space() const { return space_; }
    void setSpace(Space space) { space_ = space; }
    // An interface panel that swallows pointer input (the pointer-over-control test).
    bool blocksPointer() const { return blocksPointer_; }
    void setBlocksPointer(bool on) { blocksPointer_ = on; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    void setParent(GameObject* parent);
    GameObject* findChild(const std::string& name) const;  // direct or deeper, any state

    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    void attach(std::unique_ptr<Component> component);
    template <typename T>
    T* getComponent() const {
        for (auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <typename T>
    T* getComponentInChildren() const {
        if (auto* own = getComponent<T>()) return own;
        for (auto* child : children_) {
            if (auto* found = child->getComponentInChildren<T>()) return found;
        }
        return nullptr;
    }
    Component* findComponent(const std::string& className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Scene* scene() const { return scene_; }
    // Rises with every object made: the order of creation.
    unsigned long serial() const { return serial_; }
    bool destroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }

    // Animations: the one that runs now and every id restarted, oldest first.
    AnimationState& animation() { return animation_; }
    const AnimationState& animation() const { return animation_; }
    // Handler names bound to the end of animations by id ("GameSet" -> "GameManager.GameResult").
    std::map<std::string, std::string>& animationEvents() { return animationEvents_; }

    // The template this object was created from ("" for scene objects).
    const std::string& templateName() const { return templateName_; }

    // Handlers and fields of one component, built on first use.
    Binder& binderOf(Component& component);

private:
    friend class Scene;
    friend class Engine;
    friend class SceneLoader;
    void notifyActiveChanged(bool wasActive);
    // Some object was shown, hidden, given another parent or destroyed: every object's
    // activeInHierarchy is worked out again when next asked.
    static void hierarchyChanged();
    static std::atomic<std::uint64_t> hierarchyVersion_;

    Scene* scene_;
    unsigned long serial_;
    unsigned long shownAt_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string templateName_;
    bool active_ = true;
    bool destroyed_ = false;
    bool updating_ = true;   // some component may do something in update()
    bool unstarted_ = true;  // some component may not have started yet
    mutable bool activeCached_ = false;
    mutable std::uint64_t activeVersion_ = 0;  // the hierarchy version activeCached_ is of
    bool persistent_ = false;
    bool blocksPointer_ = false;
    Vec3 position_;
    Vec2 size_{1, 1};
    float scale_ = 1;
    float rotation_ = 0;
    int order_ = 0;
    Space space_ = Space::World;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::map<Component*, std::unique_ptr<Binder>> binders_;
    AnimationState animation_;
    std::map<std::string, std::string> animationEvents_;
};

}  // namespace vantor
