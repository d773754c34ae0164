#pragma once
// The runtime: the current scene and the objects kept across scenes, the fixed 50-frames-per-
// second step, delayed calls and routines, animations, input, random, preferences, and the
// resolution of handler and field names ("GameManager.startSpawn", "GameManager.score").

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AnimationLibrary.h"
#include "engine/FieldTable.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace vantor {

class Audio;
class Button;
class InputField;
class Renderer;

using ComponentFactory =
    std::function<std::unique_ptr<Component>(const nlohmann::json& properties)>;

struct EngineConfig {
    std::string assetDir = "assets";
    std::string dataDir;
    Audio* audio = nullptr;  // required
};

class Engine {
public:
    static constexpr double kFrameSeconds = 0.02;  // 50 frames per second
    // Looping ornaments come to rest once the player has left the game alone this long.
    static constexpr double kOrnamentsRestAfterSeconds = 4;

    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Component types that scene files may name, by type name.
    void registerComponent(const std::string& type, ComponentFactory factory);
    std::unique_ptr<Component> createComponent(const std::string& type,
                                               const nlohmann::json& properties) const;

    // Loads assets/animations.json; returns an error text on failure.
    std::optional<std::string> loadAnimations();

    // Scene changes take effect at the end of the current frame (at once when idle).
    void loadScene(const std::string& name);
    // Loads now; returns an error text when the scene file is missing or malformed.
    std::optional<std::string> loadSceneNow(const std::string& name);
    Scene* scene() const { return scene_.get(); }
    Scene& keep() { return *keep_; }
    const std::string& sceneName() const;
    const std::string& pendingScene() const { return pendingScene_; }

    // One frame: input events to controls, component updates, delayed calls and routines,
    // animations, release of destroyed objects and a pending scene change.
    void step();
    // Game time: during a frame, the time at its start (what updates and delayed calls made
    // in it count from); between frames, the time reached. A delay of d made at time t runs
    // in the frame that ends at or after t + d.
    double time() const {
        return (inStep_ ? scaledFrames_ - timeScale_ : scaledFrames_) * kFrameSeconds;
    }
    float deltaTime() const { return static_cast<float>(kFrameSeconds * timeScale_); }
    // Game time runs at this rate (0 stops it: delayed calls, routines, animations and
    // deltaTime stand still, frames go on). Set between frames or during one; applies from the
    // next frame.
    void setTimeScale(float scale) { nextTimeScale_ = scale < 0 ? 0 : scale; }
    float timeScale() const { return static_cast<float>(nextTimeScale_); }
    long frameCount() const { return frame_; }
    // Real duration of the last frame, for frame-time displays (the virtual clock reports 20 ms).
    float unscaledDeltaTime() const { return unscaledDelta_; }
    void setUnscaledDeltaTime(float seconds) { unscaledDelta_ = seconds; }

    Scheduler& scheduler() { return scheduler_; }
    void invoke(Component& owner, const std::string& name, std::function<void()> call,
                double delaySeconds);
    // Invoke by handler name of the owner ("startSpawn"), as scenes and the game name them.
    void invoke(Component& owner, const std::string& handlerName, double delaySeconds);
    void startRoutine(Component& owner, Routine routine);

    AnimationLibrary& animations() { return animations_; }
    // Restarts animation `id` on the object; the restart is recorded in its history.
    void playAnimation(GameObject& object, const std::string& id);

    Input& input() { return input_; }
    // The shown, clickable button marked for a key (&Button::enterKey, &Button::backKey): the
    // one in the panel opened last, of those shown together the topmost; nullptr when none is.
    // A button that another control covers (a waiting panel drawn over it) is passed over:
    // a key reaches no more than a press would.
    Button* keyButton(bool Button::*marked) const;
    // The text field that receives typing: the one pressed last, until a press elsewhere, Tab
    // (the next shown field) or its hiding. The platform turns its text input on while one has it.
    // A field that loses the focus commits its unfinished composition first.
    InputField* focusedField() const { return focusedField_; }
    void setFocusedField(InputField* field);
    bool textInputActive() const { return focusedField_ != nullptr; }
    Random& random() { return random_; }
    Prefs& prefs() { return prefs_; }
    Audio& audio() { return *config_.audio; }
    const EngineConfig& config() const { return config_; }

    // Screen (window) size and the letterboxed picture inside it, in window pixels.
    void setScreenSize(int width, int height);
    Vec2 screenSize() const { return screen_; }
    Rect picture() const { return picture_; }
    // Window pixel (origin top left) -> picture pixel (origin bottom left, y up).
    Vec2 windowToPicture(Vec2 window) const;
    // The on-screen rectangle of an object, in window pixels; world and interface spaces.
    Rect screenRect(const GameObject& object) const;
    float pixelsPerUnit(Space space) const;
    // What a press at this window point goes to: the topmost shown control (a button, a text
    // field, or an object that blocks the pointer, as a panel's background does) whose
    // rectangle holds it, world-space controls (the board's cell pickers) included, drawn
    // order decides; nullptr when the point is over no control. The platform's pointer, the
    // scenario's `press` and the keys' buttons all ask this one test.
    GameObject* controlAt(Vec2 window) const;
    // The window point at the centre of an object's rectangle.
    Vec2 centreOf(const GameObject& object) const;

    // Finds in the current scene first, then among the kept objects.
    GameObject* find(const std::string& name) const;
    GameObject* findAny(const std::string& name) const;
    std::vector<GameObject*> findWithTag(const std::string& tag) const;

    // "Class.handler": a component of that class on `context` first, else the manager of
    // that class. Returns false when nothing answers to the name.
    bool callHandler(const std::string& binding, GameObject* context = nullptr);
    // The component that answers "Class.name" as callHandler would find it, and whether it has
    // a handler (or a field) of that name; nullptr when nothing answers.
    Component* answering(const std::string& binding, GameObject* context = nullptr) const;
    bool answersHandler(const std::string& binding, GameObject* context = nullptr) const;
    bool answersField(const std::string& binding, GameObject* context = nullptr) const;
    Component* manager(const std::string& className) const;

    // Fields by "Class.field" for scripts: managers' published fields and named providers.
    using FieldProvider = std::function<void(FieldTable&)>;
    void addFieldProvider(const std::string& className, FieldProvider provider);
    std::optional<std::string> getField(const std::string& className, const std::string& field);
    // false: unknown field or value of the wrong form; `known` tells which.
    bool setField(const std::string& className, const std::string& field, const std::string& value,
                  bool* known = nullptr);

    // Hooks run at the start of every frame (backend results are delivered here).
    void addFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }
    // A hook run whenever a button is clicked (a click sound, for instance).
    void setClickHook(std::function<void(GameObject&)> hook) { clickHook_ = std::move(hook); }
    void notifyClick(GameObject& button) {
        if (clickHook_) clickHook_(button);
    }

    // Engine internals called by objects and scenes.
    void componentAttached(Component& component);
    void componentDestroyed(Component& component);
    void flushAwake();
    void keep(Scene& from, GameObject* root);
    // App life events from the platform, passed to every component of the scene and the keep.
    void notifyApplicationPause(bool paused);
    void notifyApplicationQuit();
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

private:
    void dispatchPointer();
    void dispatchEnterKey();
    void dispatchText();
    void advanceAnimations();
    void advanceAnimation(GameObject& object);
    // Runs `use` on the class's field table: a manager's own, read in place (it holds a getter
    // and a setter per field, too many to copy for one value), or a provider's, filled anew.
    bool withFieldTable(const std::string& className,
                        const std::function<void(const FieldTable&)>& use);

    EngineConfig config_;
    std::map<std::string, ComponentFactory> factories_;
    AnimationLibrary animations_;
    std::unique_ptr<Scene> keep_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    Scheduler scheduler_;
    Input input_;
    Random random_;
    Prefs prefs_;
    long frame_ = 0;
    // Game time in frames of 20 ms; whole numbers while the scale is 1, so delays stay exact.
    double scaledFrames_ = 0;
    double timeScale_ = 1;
    double nextTimeScale_ = 1;
    bool inStep_ = false;
    float unscaledDelta_ = static_cast<float>(kFrameSeconds);
    Vec2 screen_{540, 960};
    Rect picture_{0, 0, 540, 960};
    std::vector<Component*> pendingAwake_;
    std::map<std::string, Component*> managers_;
    std::map<std::string, FieldProvider> fieldProviders_;
    std::vector<std::function<void()>> frameHooks_;
    std::function<void(GameObject&)> clickHook_;
    GameObject* pressedButton_ = nullptr;
    InputField* focusedField_ = nullptr;
    long pressedButtonFrame_ = -1;
    bool quit_ = false;
};

// The letterbox rule: the normalised viewport (x, y, width, height) that keeps a 9:16 picture
// on a screen of the given size. A 0 x 0 screen gives nullopt (nothing to fit).
std::optional<Rect> letterboxViewport(float screenWidth, float screenHeight);

}  // namespace vantor
