#pragma once
// Base of everything that lives on a game object: widgets, managers, per-object behaviours.
// The engine calls awake() when the component is created with its object, start() before the
// component's first frame, update() once per frame while its object is active, and onDestroy()
// when the object goes away.

#include <memory>
#include <string>

namespace vantor {

class Binder;
class Engine;
class GameObject;
class Scene;

class Component {
public:
    virtual ~Component() = default;

    // The class name that scene bindings use ("GameManager" in "GameManager.startSpawn").
    virtual const char* className() const = 0;
    // Managers register as the scene's handler of their class name (the latest one wins).
    virtual bool isManager() const { return false; }

    virtual void awake() {}
    virtual void start() {}
    // Components that do nothing each frame (most widgets) leave this as it is; it marks them
    // so that the frames after their first pass them by.
    virtual void update() { updates_ = false; }
    virtual void onDestroy() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    // The app went to the background (true) or came back (false); the app is about to close.
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}
    // Publishes handlers and fields by name, for scene bindings and scenario scripts.
    virtual void describe(Binder&) {}
    // A copy for another object made from the same template (not attached, not started), or
    // nullptr for types that are made from their description every time.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }

    GameObject& gameObject() const { return *object_; }
    Scene& scene() const;
    Engine& engine() const;
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* object_ = nullptr;
    bool started_ = false;
    bool updates_ = true;  // update() is overridden (as far as is known)
};

}  // namespace vantor
