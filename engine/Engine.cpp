/*
 * Runs the game one fixed frame at a time and ties scenes, input, delayed calls and animations
 * together. A frame feeds input to the controls, updates components, runs the calls that are due
 * and advances animations; destroyed objects are released and a waiting scene change is made only
 * after that. Components report here when they are attached and destroyed, which keeps the manager
 * table, the wake-up queue, the pressed button and the focused field in step with what exists.
 * Names of the form "Class.name" are resolved through that same manager table, after an optional
 * context object.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <fstream>

#include "engine/Audio.h"
#include "engine/Binder.h"
#include "engine/DrawOrder.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Widgets.h"

namespace vantor {

std::optional<Rect> letterboxViewport(float width, float height) {
    if (width == 0 && height == 0) return std::nullopt;
    // `a` is the screen's shape relative to 9:16. A 1080 x 2400 screen gives 0.45 / 0.5625 = 0.8,
    // so the picture takes the full width and 0.8 of the height, with 0.1 left above and below. A
    // 1920 x 1920 screen gives about 1.78, so it takes the full height and 0.5625 of the width. An
    // exact 9:16 screen gives 1 and fills the whole viewport.
    float a = (width / height) / 0.5625f;
    if (a < 1) return Rect{0, (1 - a) / 2, 1, a};
    return Rect{(1 - 1 / a) / 2, 0, 1 / a, 1};
}

// The kept scene is built while members declared after it, such as scheduler_ and managers_, do
// not exist yet, so the Scene constructor must not call back into them. keep_ then lives as long
// as the engine, which is why methods test scene_ for null but not keep_.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)), keep_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")) {}

Engine::~Engine() {
    // Members die in reverse order of declaration, so scheduler_, managers_ and pendingAwake_
    // would be gone before the scenes. Resetting the scenes here keeps those members usable for
    // componentDestroyed during the teardown.
    scene_.reset();
    keep_.reset();
}

void Engine::registerComponent(const std::string& type, ComponentFactory factory) {
    factories_[type] = std::move(factory);
}

std::unique_ptr<Component> Engine::createComponent(const std::string& type,
                                                   const nlohmann::json& properties) const {
    auto it = factories_.find(type);
    // An unknown type gives nullptr rather than an error, so the caller has to check the result.
    if (it == factories_.end()) return nullptr;
    return it->second(properties);
}

std::optional<std::string> Engine::loadAnimations() {
    std::string path = config_.assetDir + "/animations.json";
    std::ifstream in(path);
    if (!in) return "cannot open " + path;
    // The arguments after the stream mean no callback, no exceptions and comments allowed in the
    // file; a syntax error shows up as a discarded value.
    auto json = nlohmann::json::parse(in, nullptr, false, true);
    if (json.is_discarded()) return path + " is not valid JSON";
    return animations_.load(json);
}

const std::string& Engine::sceneName() const {
    // The return type is a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return scene_ ? scene_->name() : none;
}

void Engine::loadScene(const std::string& name) {
    if (!scene_) {
        if (auto error = loadSceneNow(name)) Log::error(*error);
        return;
    }
    // Only the name is noted, because the caller may be a component of the scene about to go. A
    // second request in the same frame replaces the first.
    pendingScene_ = name;
}

// Replaces the current scene at once, destroying its objects, so code running inside that scene
// should use loadScene. The new scene stays current even when loading fails, holding whatever was
// created before the error.
std::optional<std::string> Engine::loadSceneNow(const std::string& name) {
    pendingScene_.clear();
    pressedButton_ = nullptr;
    focusedField_ = nullptr;
    if (scene_) {
        scene_->destroyAll();
        scene_.reset();
    }
    scene_ = std::make_unique<Scene>(*this, name);
    auto error = SceneLoader::load(*scene_, config_.assetDir + "/scenes/" + name + ".json");
    // Waking waits until the loader is done, so an awake can look up objects that come later in
    // the scene file. It also happens after a failed load, so nothing is left in the queue.
    flushAwake();
    if (error) return error;
    return std::nullopt;
}

void Engine::componentAttached(Component& component) {
    // The last manager attached for a class name answers to it; an earlier one loses its entry but
    // goes on existing.
    if (component.isManager()) managers_[component.className()] = &component;
    pendingAwake_.push_back(&component);
}

void Engine::componentDestroyed(Component& component) {
    scheduler_.cancelAll(&component);
    // Only managers are registered by class name: spare the lookup for every other component.
    if (component.isManager()) {
        auto it = managers_.find(component.className());
        // The entry may already belong to a newer manager of the same class, which the end of the
        // older one must not unregister.
        if (it != managers_.end() && it->second == &component) managers_.erase(it);
    }
    std::erase(pendingAwake_, &component);
    if (&component.gameObject() == pressedButton_) pressedButton_ = nullptr;
    if (&component == focusedField_) focusedField_ = nullptr;
}

void Engine::flushAwake() {
    // Awake may create further objects; those are woken in the same flush.
    while (!pendingAwake_.empty()) {
        Component* c = pendingAwake_.front();
        // The entry leaves the queue before awake runs, since awake may attach or destroy
        // components and so change the queue, and a nested flush must not wake the same component
        // twice.
        pendingAwake_.erase(pendingAwake_.begin());
        c->awake();
    }
}

// Moves an object and all its descendants to the kept scene. The whole tree is listed first,
// parents before children, and only then does ownership change hands one object at a time. An
// object that `from` does not hand over is skipped.
void Engine::keep(Scene& from, GameObject* root) {
    if (&from == keep_.get()) return;
    std::vector<GameObject*> tree{root};
    // The list grows while it is walked, so it is indexed rather than iterated.
    for (size_t i = 0; i < tree.size(); ++i) {
        for (GameObject* child : tree[i]->children())
            tree.push_back(child);
    }
    for (GameObject* o : tree) {
        auto owned = from.release(o);
        if (!owned) continue;
        owned->persistent_ = true;
        keep_->adopt(std::move(owned));
    }
}

void Engine::invoke(Component& owner, const std::string& name, std::function<void()> call,
                    double delaySeconds) {
    scheduler_.invoke(&owner, name, std::move(call), time(), delaySeconds);
}

void Engine::invoke(Component& owner, const std::string& handlerName, double delaySeconds) {
    Component* target = &owner;
    // The name is looked up when the call falls due, not when it is made, so a wrong name is
    // logged only then. The captured pointer relies on componentDestroyed cancelling the owner's
    // calls.
    scheduler_.invoke(
        &owner, handlerName,
        [this, target, handlerName] {
            const auto* handler = target->gameObject().binderOf(*target).findHandler(handlerName);
            if (handler) {
                (*handler)();
            } else {
                Log::error(std::string("no handler ") + target->className() + "." + handlerName);
            }
        },
        time(), delaySeconds);
}

void Engine::startRoutine(Component& owner, Routine routine) {
    scheduler_.start(&owner, std::move(routine), time());
}

// An undefined id is still recorded as current and in the history, but does not run and leaves the
// pose as it was. A defined one shows its first pose at once, without waiting for the next
// advance.
void Engine::playAnimation(GameObject& object, const std::string& id) {
    AnimationState& state = object.animation();
    state.history.push_back(id);
    state.current = id;
    state.time = 0;
    state.eventDone = false;
    state.settled = false;
    const AnimationDef* def = animations_.find(id);
    state.running = def != nullptr;
    if (def) {
        state.pose = AnimationLibrary::poseAt(*def, 0);
    } else {
        Log::warning("animation '" + id + "' is not defined");
    }
}

void Engine::advanceAnimation(GameObject& object) {
    AnimationState& state = object.animation();
    if (!state.running) return;
    // With frames of 0.02 s and a limit of 4 s, the player counts as away after 200 idle frames.
    const bool playerAway = input_.idleFrames() * kFrameSeconds >= kOrnamentsRestAfterSeconds;
    if (state.settled && playerAway) return;
    const AnimationDef* def = animations_.find(state.current);
    if (!def) {
        state.running = false;
        return;
    }
    // After a few seconds without the player, an ornament ends its cycle and waits there; it
    // goes on from its start at the next touch.
    if (def->ornament && playerAway) {
        if (state.time + deltaTime() >= def->duration) {
            state.time = 0;
            // `running` stays true while settled, so advanceAnimations keeps visiting the object
            // and notices when the player is back.
            state.settled = true;
            state.pose = AnimationLibrary::poseAt(*def, 0);
            return;
        }
    } else {
        state.settled = false;
    }
    state.time += deltaTime();
    // Frame times add up in floats: an animation of five frames ends on its fifth frame.
    constexpr float kSlack = 1e-4f;
    bool finished = state.time + kSlack >= def->duration && !def->loop;
    // Without the check for a positive duration the loop would never end. Repeated subtraction
    // covers a step longer than one cycle: 1.3 s into a cycle of 0.5 s becomes 0.3 s.
    if (def->loop && def->duration > 0) {
        while (state.time >= def->duration)
            state.time -= def->duration;
    }
    state.running = !finished;
    // A finished animation holds its last pose.
    state.pose = AnimationLibrary::poseAt(*def, finished ? def->duration : state.time);
    // eventAt is a fraction of the duration: 0.5 in a 1 s animation fires at 0.5 s. Finishing
    // fires the event too if it has not fired yet. As only playAnimation clears eventDone, a
    // looping animation fires it once per start, not once per cycle.
    if (state.eventDone || (!finished && state.time + kSlack < def->eventAt * def->duration))
        return;
    // Set before the handler runs, because the handler may start another animation on this object,
    // and setting it afterwards would mark that one's event as done.
    state.eventDone = true;
    std::string id = state.current;
    auto bound = object.animationEvents().find(id);
    // The object's own binding for this animation wins over the one in the definition; an empty
    // binding silences the event.
    std::string handler = bound != object.animationEvents().end() ? bound->second : def->event;
    if (!handler.empty() && !callHandler(handler, &object)) {
        Log::error("animation event " + handler + " of " + object.name() + " has no handler");
    }
}

void Engine::advanceAnimations() {
    for (Scene* s : {scene_.get(), keep_.get()}) {
        if (!s) continue;
        // Objects added by an event handler wait for the next frame, since the count is taken
        // beforehand. The second bound covers a list that shrinks meanwhile, as when a handler
        // moves objects to the kept scene.
        size_t count = s->objects().size();
        for (size_t i = 0; i < count && i < s->objects().size(); ++i) {
            GameObject* o = s->objects()[i].get();
            if (o->animation().running && !o->destroyed() && o->activeInHierarchy())
                advanceAnimation(*o);
        }
    }
}

void Engine::setScreenSize(int width, int height) {
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
    auto viewport = letterboxViewport(screen_.x, screen_.y);
    // A 0 x 0 size leaves the previous picture in place, so conversions keep a usable rectangle.
    if (!viewport) return;
    picture_ = {viewport->x * screen_.x, viewport->y * screen_.y, viewport->w * screen_.x,
                viewport->h * screen_.y};
}

Vec2 Engine::windowToPicture(Vec2 window) const {
    // Window y runs down and picture y runs up. With a picture at y 240 and 1920 high, window y
    // 240 becomes 1920 and window y 2160 becomes 0.
    return {window.x - picture_.x, picture_.y + picture_.h - window.y};
}

float Engine::pixelsPerUnit(Space space) const {
    // The picture is 20 world units or 1920 interface units high. At a height of 960 pixels a
    // world unit is 48 pixels and an interface unit half a pixel.
    return space == Space::World ? picture_.h / 20.0f : picture_.h / 1920.0f;
}

// Positions count from the centre of the picture. Parents contribute their scale and their pose's
// scale, but nothing is added here for their positions. In a 540 x 960 picture, an unscaled world
// object of size 2 x 2 at (0, 5) has its centre at (270, 240) and the rectangle (222, 192, 96,
// 96).
Rect Engine::screenRect(const GameObject& object) const {
    float unit = pixelsPerUnit(object.space());
    Vec3 p = object.position();
    const AnimationPose& pose = object.animation().pose;
    float scale = object.scale() * pose.scale;
    for (const GameObject* o = object.parent(); o; o = o->parent()) {
        scale *= o->scale() * o->animation().pose.scale;
    }
    float cx = picture_.x + picture_.w / 2 + (p.x + pose.offset.x) * unit;
    float cy = picture_.y + picture_.h / 2 - (p.y + pose.offset.y) * unit;
    float w = object.size().x * scale * unit;
    float h = object.size().y * scale * unit;
    return {cx - w / 2, cy - h / 2, w, h};
}

GameObject* Engine::find(const std::string& name) const {
    if (scene_) {
        if (GameObject* o = scene_->find(name)) return o;
    }
    return keep_->find(name);
}

GameObject* Engine::findAny(const std::string& name) const {
    if (scene_) {
        if (GameObject* o = scene_->findAny(name)) return o;
    }
    return keep_->findAny(name);
}

std::vector<GameObject*> Engine::findWithTag(const std::string& tag) const {
    std::vector<GameObject*> found = scene_ ? scene_->findWithTag(tag) : std::vector<GameObject*>{};
    for (GameObject* o : keep_->findWithTag(tag))
        found.push_back(o);
    return found;
}

Component* Engine::manager(const std::string& className) const {
    auto it = managers_.find(className);
    return it == managers_.end() ? nullptr : it->second;
}

Component* Engine::answering(const std::string& binding, GameObject* context) const {
    // The split is at the first dot, and a name without a dot is answered by nothing. The callers
    // below rely on this when they take the text after the dot without checking again.
    auto dot = binding.find('.');
    if (dot == std::string::npos) return nullptr;
    std::string cls = binding.substr(0, dot);
    Component* target = context ? context->findComponent(cls) : nullptr;
    return target ? target : manager(cls);
}

bool Engine::answersHandler(const std::string& binding, GameObject* context) const {
    Component* target = answering(binding, context);
    return target && target->gameObject().binderOf(*target).findHandler(
                         binding.substr(binding.find('.') + 1)) != nullptr;
}

bool Engine::answersField(const std::string& binding, GameObject* context) const {
    Component* target = answering(binding, context);
    return target && target->gameObject().binderOf(*target).fieldTable().has(
                         binding.substr(binding.find('.') + 1));
}

bool Engine::callHandler(const std::string& binding, GameObject* context) {
    Component* target = answering(binding, context);
    if (!target) return false;
    const auto* handler =
        target->gameObject().binderOf(*target).findHandler(binding.substr(binding.find('.') + 1));
    if (!handler) return false;
    // Copy: the handler may destroy its own object (and binder) while it runs.
    auto run = *handler;
    run();
    return true;
}

void Engine::addFieldProvider(const std::string& className, FieldProvider provider) {
    fieldProviders_[className] = std::move(provider);
}

// A manager hides a provider registered under the same name. A provider's table lives only for
// this call, so `use` must not hold on to it.
bool Engine::withFieldTable(const std::string& className,
                            const std::function<void(const FieldTable&)>& use) {
    if (Component* c = manager(className)) {
        use(c->gameObject().binderOf(*c).fieldTable());
        return true;
    }
    auto it = fieldProviders_.find(className);
    if (it == fieldProviders_.end()) return false;
    FieldTable table;
    it->second(table);
    use(table);
    return true;
}

std::optional<std::string> Engine::getField(const std::string& className,
                                            const std::string& field) {
    std::optional<std::string> value;
    withFieldTable(className, [&](const FieldTable& table) { value = table.get(field); });
    return value;
}

bool Engine::setField(const std::string& className, const std::string& field,
                      const std::string& value, bool* known) {
    bool found = false;
    bool written = false;
    withFieldTable(className, [&](const FieldTable& table) {
        // Text of the wrong form, such as "abc" for an int field, gives found true and written
        // false; an unknown field or class leaves both false.
        found = table.has(field);
        written = found && table.set(field, value);
    });
    if (known) *known = found;
    return written;
}

GameObject* Engine::controlAt(Vec2 window) const {
    auto order = drawOrder(*this);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        if (!o->activeInHierarchy()) continue;
        // A button that is not interactable still counts, so it takes the press instead of letting
        // it through to what lies beneath.
        if (!o->getComponent<Button>() && !o->getComponent<InputField>() && !o->blocksPointer())
            continue;
        if (screenRect(*o).contains(window)) return o;
    }
    return nullptr;
}

Vec2 Engine::centreOf(const GameObject& object) const {
    Rect r = screenRect(object);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

void Engine::dispatchPointer() {
    // Nothing reads the pointer while it is up and no touch is down: spare the hit test
    // (a sort of every shown object) on those frames.
    if (!input_.mouseButtonDown() && !input_.mouseButton() && !input_.mouseButtonUp() &&
        input_.touches().empty()) {
        input_.setPointerOverControl(false);
        return;
    }
    Vec2 pointer = input_.pointerPosition();
    // Turns the picture point back into a window point, the inverse of windowToPicture, because
    // controlAt works in window pixels.
    GameObject* hit = controlAt({picture_.x + pointer.x, picture_.y + picture_.h - pointer.y});
    GameObject* hitButton = hit && hit->getComponent<Button>() ? hit : nullptr;
    InputField* hitField = hit ? hit->getComponent<InputField>() : nullptr;
    bool over = hit != nullptr;
    input_.setPointerOverControl(over);
    bool down = input_.mouseButtonDown();
    bool up = input_.mouseButtonUp();
    for (const Touch& t : input_.touches()) {
        // Only the touch with id 0 presses controls, on the same path as the mouse; further
        // fingers are ignored here.
        if (t.id != 0) continue;
        if (t.phase == TouchPhase::Began) down = true;
        if (t.phase == TouchPhase::Ended) up = true;
    }
    // Down is handled before up, so a tap that starts and ends within one frame still clicks. A
    // press away from any field passes nullptr and so takes the focus away.
    if (down) {
        setFocusedField(hitField);
        pressedButton_ = hitButton;
        pressedButtonFrame_ = frame_;
        if (hitButton) {
            if (auto* b = hitButton->getComponent<Button>()) b->pressedVisual = true;
        }
    }
    if (up) {
        GameObject* pressed = pressedButton_;
        // Cleared before click, which may run code that destroys the button or changes what is
        // pressed.
        pressedButton_ = nullptr;
        if (pressed && !pressed->destroyed()) {
            if (auto* b = pressed->getComponent<Button>()) {
                b->pressedVisual = false;
                // A click needs the release over the same button as the press; sliding off cancels
                // it, though the pressed look is removed either way.
                if (pressed == hitButton) b->click();
            }
        }
    }
}

namespace {
template <typename F>
void forEachComponent(Scene* scene, F&& f) {
    if (!scene) return;
    // Sizes are read again on each pass because the callback may add objects or components, which
    // would invalidate iterators.
    for (size_t i = 0; i < scene->objects().size(); ++i) {
        GameObject* o = scene->objects()[i].get();
        if (o->destroyed()) continue;
        for (size_t c = 0; c < o->components().size(); ++c)
            f(*o->components()[c]);
    }
}
}  // namespace

void Engine::notifyApplicationPause(bool paused) {
    forEachComponent(scene_.get(), [&](Component& c) { c.onApplicationPause(paused); });
    forEachComponent(keep_.get(), [&](Component& c) { c.onApplicationPause(paused); });
}

void Engine::notifyApplicationQuit() {
    forEachComponent(scene_.get(), [](Component& c) { c.onApplicationQuit(); });
    forEachComponent(keep_.get(), [](Component& c) { c.onApplicationQuit(); });
}

void Engine::dispatchText() {
    if (focusedField_ && !focusedField_->gameObject().activeInHierarchy()) focusedField_ = nullptr;
    // Tab is handled before the text, so this frame's typing goes to the newly focused field.
    if (input_.keyDown(Key::Tab)) {
        // The next shown field in drawing order, round to the first.
        std::vector<InputField*> fields;
        for (GameObject* o : drawOrder(*this)) {
            if (auto* field = o->getComponent<InputField>(); field && o->activeInHierarchy())
                fields.push_back(field);
        }
        if (!fields.empty()) {
            auto at = std::find(fields.begin(), fields.end(), focusedField_);
            // With fields A, B and C, Tab goes from A to B and from C to A; with none focused it
            // goes to A. The end test comes first so that `at + 1` is never formed from the end.
            setFocusedField(at == fields.end() || at + 1 == fields.end() ? fields.front()
                                                                         : *(at + 1));
        }
    }
    if (!focusedField_) return;
    // Copy: an edit may run code that changes the focus.
    auto events = input_.textEvents();
    for (const TextEvent& event : events) {
        // Each event goes to whichever field has the focus at that moment, and the rest are
        // dropped once none has it.
        if (!focusedField_) break;
        focusedField_->apply(event);
    }
}

void Engine::setFocusedField(InputField* field) {
    // A syllable still being composed is part of what the player typed: the field's confirm
    // button, Enter or another field must not lose it.
    if (focusedField_ && focusedField_ != field) focusedField_->commitComposition();
    focusedField_ = field;
}

void Engine::dispatchEnterKey() {
    // A space typed into a field is text, not a press of the panel's button.
    bool space = input_.keyDown(Key::Space) && !focusedField_;
    if (!input_.keyDown(Key::Enter) && !space) return;
    // Committed before the click, so the button's handler reads the complete text.
    if (focusedField_) focusedField_->commitComposition();
    if (Button* button = keyButton(&Button::enterKey)) button->click();
}

Button* Engine::keyButton(bool Button::*marked) const {
    // The panel opened last, not the one drawn on top: a picker opened over a standing banner
    // answers the key before the banner does.
    Button* chosen = nullptr;
    auto order = drawOrder(*this);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Button* button = (*it)->getComponent<Button>();
        if (!button || !(button->*marked) || !button->interactable || !(*it)->activeInHierarchy())
            continue;
        // Covered: something else takes a press at its centre. A button of no area (a panel
        // that pops up from nothing) is not covered by that alone.
        GameObject* hit = controlAt(centreOf(**it));
        if (hit && hit != *it) continue;
        // The walk starts at the topmost button and only a strictly later shownAt replaces the
        // choice, so among buttons shown at the same moment the topmost wins.
        if (!chosen || (*it)->shownAt() > chosen->gameObject().shownAt()) chosen = button;
    }
    return chosen;
}

void Engine::step() {
    ++frame_;
    // The scale is fixed for the whole frame here; a setTimeScale made during the frame waits in
    // nextTimeScale_.
    timeScale_ = nextTimeScale_;
    // Time is advanced first, and time() takes the step back while inStep_ is set. In the 11th
    // frame at scale 1, time() gives 0.20 while the scheduler is run up to 0.22, so a delay of
    // 0.02 asked for in an update runs in the same frame.
    scaledFrames_ += timeScale_;
    inStep_ = true;
    for (auto& hook : frameHooks_)
        hook();
    if (scene_) {
        dispatchPointer();
        dispatchText();
        dispatchEnterKey();
    }
    if (scene_) scene_->updateComponents();
    keep_->updateComponents();
    scheduler_.runDue(scaledFrames_ * kFrameSeconds);
    advanceAnimations();
    inStep_ = false;
    config_.audio->frame();
    // Destroyed objects are released only now, after the last loop over the object lists, so the
    // earlier stages can still meet them and test destroyed().
    if (scene_) scene_->releaseDestroyed();
    keep_->releaseDestroyed();
    if (!pendingScene_.empty()) {
        // The copy is needed because loadSceneNow takes the name by reference and clears
        // pendingScene_ first, which would empty the name. A scene requested while the new one
        // wakes is left pending for the end of the next frame.
        std::string next = pendingScene_;
        if (auto error = loadSceneNow(next)) Log::error(*error);
    }
}

}  // namespace vantor
