#pragma once
// A scene owns its objects, in creation order, and the templates its objects are copied from.
// Lookups by name and tag see only objects that are shown, like the game expects; the *Any
// variants also see hidden ones (references a scene wires up ahead of time).

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"

namespace vantor {

class Engine;
struct ObjectPrototype;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }

    // Creates an empty object (no components); awake happens when components are attached.
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
    // Copies template `templateName` as "<Template>(Clone)" at `position` (in its own space).
    // Returns nullptr when the scene has no such template.
    GameObject* instantiate(const std::string& templateName, Vec3 position,
                            GameObject* parent = nullptr);
    bool hasTemplate(const std::string& templateName) const;
    void addTemplate(const std::string& name, nlohmann::json definition);

    // Removes the object and its children from the scene at once (lookups no longer see it);
    // the memory is released at the end of the frame, so pointers held during the frame stay valid.
    void destroy(GameObject* object);

    GameObject* find(const std::string& name) const;                     // shown objects only
    GameObject* findAny(const std::string& name) const;                  // shown or hidden
    std::vector<GameObject*> findWithTag(const std::string& tag) const;  // shown, creation order
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Moves a root object (and its children) out of the scene into the engine's keep, so it
    // survives scene changes.
    void keepAcrossScenes(GameObject* object);

    // Engine internals.
    void updateComponents();
    void releaseDestroyed();
    void destroyAll();
    void adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> release(GameObject* object);
    void renamed(GameObject* object, const std::string& oldName);
    // `object` (of this scene) was given a component: the next frame starts it.
    void componentAdded(GameObject* object);

private:
    void destroyTree(GameObject* object);
    void index(GameObject* object);
    void unindex(GameObject* object, const std::string& name);

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    void objectsChanged() {
        startPassWanted_ = true;
        updatersStale_ = true;
    }
    // Objects here with a component that may not have started: none, and a frame starts nothing.
    size_t unstartedObjects_ = 0;
    bool startPassWanted_ = true;
    std::uint64_t startPassVersion_ = 0;  // the objects' hierarchy at the last start pass
    // The objects that may do something in update(), in their order in objects_.
    std::vector<GameObject*> updaters_;
    bool updatersStale_ = true;
    std::uint64_t releases_ = 0;  // objects taken out of objects_ so far
    // Objects by name, each list in creation order: the game looks objects up by name often.
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;
    std::vector<std::pair<std::string, nlohmann::json>> templates_;
    // Each template read once, on its first copy; a template that is replaced is read again.
    std::unordered_map<std::string, std::unique_ptr<ObjectPrototype>> prototypes_;
};

}  // namespace vantor
