#pragma once
// The loading screen: LoadScene(name) opens "LoadingScene", whose manager loads `name` behind a
// progress bar and lets it take over once the bar is full.
//
// The engine builds a scene in one step when it activates, so there is nothing to stream: the
// load reports the progress of a load waiting for activation (0.9) as soon as the scene's file
// is there, and stays at 0 (the screen waits, as a load without a time-out does) when it is not.

#include <string>

#include "engine/Component.h"

namespace vantor {

class LoadingSceneManager : public Component {
public:
    static std::string nextScene;
    static constexpr float kReadyProgress = 0.9f;

    // Stores `name` and opens the loading screen at once.
    static void LoadScene(Engine& engine, const std::string& name);

    // One frame of the bar: the fill moves towards the load's progress (towards 1 once the
    // load waits for activation) by a factor that grows with the time spent.
    struct Step {
        float fill = 0;
        float timer = 0;
        bool activate = false;  // the bar is full: the scene may take over
    };
    static Step advance(float fill, float progress, float timer, float frameSeconds);

    const char* className() const override { return "LoadingSceneManager"; }
    bool isManager() const override { return true; }
    void start() override;
    void update() override;
    void describe(Binder& binder) override;

    std::string progressBar = "progressBar";  // the object of the fill image (a scene property)

private:
    float loadProgress() const;

    std::string nextSceneName;  // unused: the screen loads `nextScene`
    float timer_ = 0;
    float fill_ = 0;
    bool loading_ = false;
    bool done_ = false;
};

}  // namespace vantor
