/*
 * Keeps a scene's objects from creation to release, with a name index beside the owning list.
 * Objects enter through createObject() or adopt(); updateComponents() then starts their components
 * and updates them. destroy() only marks a tree and takes it out of the index; releaseDestroyed()
 * later frees the memory. Every change to the owning list also sets the flags that make the next
 * frame redo its start pass and its list of objects to update.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ObjectPrototype.h"
#include "engine/SceneLoader.h"

namespace vantor {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
    // Done in the destructor's body, while the index and the lists still exist, because
    // onDestroy() may call back into the scene.
    destroyAll();
}

GameObject& Scene::createObject(const std::string& name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(this, name);
    GameObject& ref = *object;
    if (parent) {
        ref.space_ = parent->space_;
        ref.setParent(parent);
    }
    objects_.push_back(std::move(object));
    // unstartedObjects_ must equal the number of objects in objects_ whose unstarted_ is set, so
    // every way in or out of the list, and every flip of the flag, adjusts it.
    if (ref.unstarted_) ++unstartedObjects_;
    objectsChanged();
    index(&ref);
    return ref;
}

// Each name's list stays in creation order, so lookups return the oldest match first.
void Scene::index(GameObject* object) {
    auto& list = byName_[object->name_];
    // Placed by serial, not appended, because renamed and adopted objects arrive late: serial 5
    // joining a list of 3 and 9 goes between them.
    auto at = std::upper_bound(
        list.begin(), list.end(), object,
        [](const GameObject* a, const GameObject* b) { return a->serial() < b->serial(); });
    list.insert(at, object);
}

void Scene::unindex(GameObject* object, const std::string& name) {
    auto it = byName_.find(name);
    if (it == byName_.end()) return;
    std::erase(it->second, object);
    if (it->second.empty()) byName_.erase(it);
}

// The object must already carry its new name, since index() files it under name_.
void Scene::renamed(GameObject* object, const std::string& oldName) {
    unindex(object, oldName);
    index(object);
}

void Scene::addTemplate(const std::string& name, nlohmann::json definition) {
    prototypes_.erase(name);
    for (auto& [existing, json] : templates_) {
        if (existing == name) {
            json = std::move(definition);
            return;
        }
    }
    templates_.emplace_back(name, std::move(definition));
}

bool Scene::hasTemplate(const std::string& templateName) const {
    return std::any_of(templates_.begin(), templates_.end(),
                       [&](const auto& t) { return t.first == templateName; });
}

GameObject* Scene::instantiate(const std::string& templateName, Vec3 position, GameObject* parent) {
    auto known = prototypes_.find(templateName);
    // On the first copy the definition is searched for and turned into a prototype; later copies
    // go straight to the cached one.
    if (known == prototypes_.end()) {
        for (auto& [name, json] : templates_) {
            if (name != templateName) continue;
            known = prototypes_.emplace(name, SceneLoader::prototypeOf(*this, json)).first;
            break;
        }
    }
    if (known != prototypes_.end()) {
        GameObject* object = SceneLoader::buildFromPrototype(*this, *known->second, parent,
                                                             templateName + "(Clone)");
        object->templateName_ = templateName;
        object->setLocalPosition(position);
        // Runs only after the parent, template name and position are set, so code it triggers
        // finds the copy in place.
        engine_.flushAwake();
        return object;
    }
    Log::error("no template named " + templateName + " in scene " + name_);
    return nullptr;
}

void Scene::destroyTree(GameObject* object) {
    if (object->destroyed_) return;
    // Children first, so a parent's components still exist while children clean up.
    auto children = object->children_;
    for (GameObject* child : children)
        destroyTree(child);
    // Set before any onDestroy() runs, so a handler that destroys the same object again returns at
    // once.
    object->destroyed_ = true;
    GameObject::hierarchyChanged();
    unindex(object, object->name_);
    for (auto& c : object->components_) {
        engine_.componentDestroyed(*c);
        c->onDestroy();
    }
}

void Scene::destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    destroyTree(object);
    // Only the top of the tree is detached, and only after the onDestroy() calls, which can
    // therefore still reach the parent.
    object->setParent(nullptr);
}

GameObject* Scene::find(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (GameObject* o : it->second) {
        if (o->activeInHierarchy()) return o;
    }
    return nullptr;
}

GameObject* Scene::findAny(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() || it->second.empty() ? nullptr : it->second.front();
}

std::vector<GameObject*> Scene::findWithTag(const std::string& tag) const {
    std::vector<GameObject*> found;
    for (auto& o : objects_) {
        if (o->tag_ == tag && o->activeInHierarchy()) found.push_back(o.get());
    }
    return found;
}

void Scene::updateComponents() {
    // Objects created during this pass start on the next frame.
    size_t count = objects_.size();
    // Most frames start nothing: the pass runs only after a component was added or some
    // object was shown, hidden or moved (which may make an unstarted component startable).
    const std::uint64_t version = GameObject::hierarchyVersion_.load(std::memory_order_relaxed);
    if (unstartedObjects_ > 0 && (startPassWanted_ || version != startPassVersion_)) {
        startPassWanted_ = false;
        // The size is tested again on each turn because a start() may take objects out of the
        // list.
        for (size_t i = 0; i < count && i < objects_.size(); ++i) {
            GameObject* o = objects_[i].get();
            if (!o->unstarted_) continue;
            const auto& components = o->components_;
            // Also true for an object without components, which therefore leaves the count here
            // too.
            if (std::all_of(components.begin(), components.end(),
                            [](const auto& c) { return c->started_; })) {
                o->unstarted_ = false;
                --unstartedObjects_;
                continue;
            }
            // A hidden object stays counted; showing it changes the hierarchy version, which
            // brings the pass back.
            if (!o->activeInHierarchy()) continue;
            startPassWanted_ = true;  // started now: looked at again next frame
            // Goes by index because start() may add components to this object and move the
            // vector's storage; those added are started in this same loop.
            for (size_t c = 0; c < o->components_.size(); ++c) {
                Component* component = o->components_[c].get();
                if (!component->started_) {
                    component->started_ = true;
                    component->start();
                    if (o->destroyed_ || !o->activeInHierarchy()) break;
                }
            }
        }
        // Read after the pass, so changes made by start() calls do not show up as a new version;
        // startPassWanted_, set above, already asks for another pass.
        startPassVersion_ = GameObject::hierarchyVersion_.load(std::memory_order_relaxed);
    }
    // Only the objects that may do something each frame are visited, in their order here.
    if (updatersStale_) {
        updaters_.clear();
        for (const auto& o : objects_)
            if (o->updating_) updaters_.push_back(o.get());
        updatersStale_ = false;
    }
    const std::uint64_t released = releases_;
    const size_t updaters = updaters_.size();
    // updaters_ holds plain pointers, which a release during an update() could leave dangling, so
    // the loop ends as soon as releases_ moves. Objects not reached wait for the next call.
    for (size_t i = 0; i < updaters && releases_ == released; ++i) {
        GameObject* o = updaters_[i];
        if (o->scene_ != this || !o->updating_ || !o->activeInHierarchy()) continue;
        // An object whose components all do nothing each frame is passed by from now on.
        bool updating = false;
        for (size_t c = 0; c < o->components_.size(); ++c) {
            Component* component = o->components_[c].get();
            if (!component->started_) {
                // An unstarted component counts as updating, or its object would be dropped before
                // the component ever ran.
                updating = true;
                continue;
            }
            component->update();
            // updates_ is read after the call, so the value that update() leaves behind decides.
            updating = updating || component->updates_;
            if (o->destroyed_ || !o->activeInHierarchy()) {
                // The remaining components were not asked, so the object keeps its place.
                updating = true;
                break;
            }
        }
        if (!updating) {
            o->updating_ = false;
            updatersStale_ = true;
        }
    }
}

void Scene::componentAdded(GameObject* object) {
    objectsChanged();
    // Counted once per object: a second component added before the first has started changes
    // nothing.
    if (object->unstarted_) return;
    object->unstarted_ = true;
    ++unstartedObjects_;
}

void Scene::releaseDestroyed() {
    // A stable partition keeps the survivors in their order, which updates and tag lookups follow.
    auto first = std::stable_partition(objects_.begin(), objects_.end(),
                                       [](const auto& o) { return !o->destroyed_; });
    for (auto it = first; it != objects_.end(); ++it) {
        if ((*it)->unstarted_) --unstartedObjects_;
        graveyard_.push_back(std::move(*it));
    }
    if (first != objects_.end()) {
        ++releases_;
        objectsChanged();
    }
    objects_.erase(first, objects_.end());
    // Destructors run only here, when objects_ no longer holds any of the destroyed entries.
    graveyard_.clear();
}

void Scene::destroyAll() {
    for (auto& o : objects_) {
        if (!o->parent_) destroy(o.get());
    }
    // Catches objects the first loop did not reach, such as one whose parent is not in this scene.
    for (auto& o : objects_) {
        if (!o->destroyed_) destroy(o.get());
    }
    releaseDestroyed();
}

void Scene::adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    GameObject* raw = object.get();
    if (raw->unstarted_) ++unstartedObjects_;
    objects_.push_back(std::move(object));
    objectsChanged();
    // A destroyed object was already taken out of the index and must not become findable again.
    if (!raw->destroyed_) index(raw);
}

// Hands over this one object and leaves its children in the list; scene_ stays as it is until
// adopt() sets it. Gives null when the object is not in this scene.
std::unique_ptr<GameObject> Scene::release(GameObject* object) {
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        if (it->get() == object) {
            auto owned = std::move(*it);
            if (owned->unstarted_) --unstartedObjects_;
            objects_.erase(it);
            ++releases_;
            objectsChanged();
            unindex(object, object->name_);
            return owned;
        }
    }
    return nullptr;
}

void Scene::keepAcrossScenes(GameObject* object) {
    // Climbs to the root first, so a call on a child keeps the whole tree it belongs to.
    while (object->parent_)
        object = object->parent_;
    engine_.keep(*this, object);
}

}  // namespace vantor
