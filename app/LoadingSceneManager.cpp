/*
 * Moves a fill value towards full frame by frame, then switches to the scene named in the static
 * `nextScene`. LoadScene must store that name before it opens the loading screen, since start()
 * reads it there to decide whether there is anything to load. Each update() passes the stored fill
 * and timer through advance(), which keeps no state of its own, and writes the results back.
 */
#include "app/LoadingSceneManager.h"

#include <filesystem>

#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Widgets.h"

namespace vantor {

std::string LoadingSceneManager::nextScene;

namespace {

// Interpolation with the factor clamped to 0..1; a factor of 1 lands exactly on `to`, which the
// bar's "exactly full" test relies on.
float lerp(float from, float to, float t) {
    if (t >= 1) return to;
    if (t <= 0) return from;
    return from + (to - from) * t;
}

}  // namespace

void LoadingSceneManager::LoadScene(Engine& engine, const std::string& name) {
    nextScene = name;
    engine.loadScene("LoadingScene");
}

// With progress 0.9 and frames of 0.5 s from zero, the first frame gives timer 0.5 and fill 0.5;
// the second gives timer 1.0, so lerp returns exactly 1 and `activate` is set.
LoadingSceneManager::Step LoadingSceneManager::advance(float fill, float progress, float timer,
                                                       float frameSeconds) {
    Step step;
    step.timer = timer + frameSeconds;
    if (progress >= kReadyProgress) {
        step.fill = lerp(fill, 1, step.timer);
        step.activate = step.fill == 1;
    } else {
        step.fill = lerp(fill, progress, step.timer);
        // Once the fill has caught up, waiting time is dropped; otherwise the bar would jump to
        // full as soon as the load became ready.
        if (step.fill >= progress) step.timer = 0;
    }
    return step;
}

float LoadingSceneManager::loadProgress() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overload reports a failed check as false instead of throwing, so it counts as
    // progress 0.
    bool found = fs::exists(engine().config().assetDir + "/scenes/" + nextScene + ".json", ec);
    return found ? kReadyProgress : 0;
}

void LoadingSceneManager::start() {
    timer_ = 0;
    fill_ = 0;
    done_ = false;
    loading_ = !nextScene.empty();
    if (!loading_) Log::error("LoadingScene: no scene to load");
    // Only logged: `loading_` stays true, so update() looks for the file again each frame.
    if (loading_ && loadProgress() == 0) Log::error("LoadingScene: no scene named " + nextScene);
}

void LoadingSceneManager::update() {
    if (!loading_ || done_) return;
    Step step = advance(fill_, loadProgress(), timer_, engine().deltaTime());
    fill_ = step.fill;
    timer_ = step.timer;
    if (GameObject* bar = engine().findAny(progressBar)) {
        if (auto* image = bar->getComponent<Image>()) image->fillAmount = fill_;
    }
    if (step.activate) {
        // Set before the request so that a further update() cannot ask for the scene twice.
        done_ = true;
        engine().loadScene(nextScene);
    }
}

void LoadingSceneManager::describe(Binder& b) {
    b.fields().add(
        "nextScene", [] { return nextScene; },
        [](const std::string& name) {
            nextScene = name;
            return true;
        });
    b.fields().addReadOnly("fill", [this] { return FieldTable::format(fill_); });
}

}  // namespace vantor
