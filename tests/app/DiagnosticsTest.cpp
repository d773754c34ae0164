/*
 * Checks the small diagnostic and screen components by loading one-object JSON scenes into a test
 * engine, stepping frames and reading the component fields back. Each scene test builds its own
 * DiagnosticsScene, which registers the component types before the JSON that uses them is loaded.
 * Where time matters it moves only through the frame calls, so the expected values can be worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include "app/CameraResolution.h"
#include "app/DebugDel.h"
#include "app/DebugToScreen.h"
#include "app/Diagnostics.h"
#include "app/FPSDisplay.h"
#include "engine/Widgets.h"
#include "tests/engine/EngineFixture.h"

namespace vantor {
namespace {

using testing::EngineFixture;

struct DiagnosticsScene : EngineFixture {
    DiagnosticsScene() { registerDiagnostics(*engine); }
};

TEST(DelayButton, ASecondTapWithinTheGuardTimeHasNoEffect) {
    DiagnosticsScene f;
    int clicks = 0;
    Scene& scene = f.sceneFrom(R"({"objects": [{"name": "Buy", "space": "ui",
        "components": [{"type": "Button", "onClick": ["DelayButton.delayButton"]}, {"type": "DelayButton"}]}]})");
    Button& button = *scene.findAny("Buy")->getComponent<Button>();
    button.listeners.push_back([&] { ++clicks; });
    EXPECT_TRUE(button.click());
    // A refused click returns false and does not reach the listener, so the count ends at 2 after
    // three taps.
    f.frames(34);  // 0.68 s
    EXPECT_FALSE(button.click());
    f.frames(1);  // 0.7 s: open again
    EXPECT_TRUE(button.click());
    EXPECT_EQ(clicks, 2);
}

TEST(FPSDisplay, FormatsTheSmoothedFrameTimeAndRate) {
    EXPECT_EQ(FPSDisplay::format(0.02f), "20.0 ms (50 fps)");
    EXPECT_EQ(FPSDisplay::format(1.0f / 60), "16.7 ms (60 fps)");
}

TEST(FPSDisplay, SmoothsTowardsTheFrameTimeAndSizesItsLabelFromTheScreen) {
    DiagnosticsScene f;
    f.engine->setScreenSize(540, 960);
    Scene& scene =
        f.sceneFrom(R"({"objects": [{"name": "Fps", "components": [{"type": "FPSDisplay"}]}]})");
    // One smoothing step from 0 moves a tenth of the way: 0.05 * 0.1 = 0.005 s, shown as 5.0 ms
    // and 1 / 0.005 = 200 fps.
    f.engine->setUnscaledDeltaTime(0.05f);
    f.frames(1);
    auto& fps = *scene.findAny("Fps")->getComponent<FPSDisplay>();
    EXPECT_EQ(fps.fFont_Size, 50);
    EXPECT_NEAR(fps.deltaTime, 0.005f, 1e-6);
    // The scene lists no Text component, so this label has been added at run time.
    auto& label = *scene.findAny("Fps")->getComponent<Text>();
    EXPECT_EQ(label.text, "5.0 ms (200 fps)");
    // 960 * 2 / 50 = 38 screen pixels, i.e. 76 canvas pixels at this size.
    EXPECT_FLOAT_EQ(label.fontSize, 76.0f);
}

TEST(DebugToScreen, CollectsMessagesWhileEnabledOnly) {
    DiagnosticsScene f;
    Log::setEnabled(true);  // scene starts elsewhere in the suite may have switched it off
    Scene& scene = f.sceneFrom(
        R"({"objects": [{"name": "Console", "components": [{"type": "Text"}, {"type": "DebugToScreen"}]}]})");
    f.frames(1);
    DebugDel::Log("first");
    DebugDel::LogWarning("careful");
    auto& console = *scene.findAny("Console")->getComponent<DebugToScreen>();
    EXPECT_EQ(console.myLog, "\n [Log] : first\n [Warning] : careful");
    // Deactivating the object stops the collecting but keeps the two queued messages.
    scene.findAny("Console")->setActive(false);
    DebugDel::Log("unseen");
    EXPECT_EQ(console.myLogQueue.size(), 2u);
}

TEST(CameraResolution, FitsTheViewportWhenCreated) {
    DiagnosticsScene f;
    f.engine->setScreenSize(1536, 2048);
    Scene& scene = f.sceneFrom(
        R"({"objects": [{"name": "Cam", "components": [{"type": "CameraResolution"}]}]})");
    // No frame is run first. The expected width fits a 9:16 picture on a 3:4 screen: 0.5625 / 0.75
    // = 0.75, leaving 0.125 on either side.
    auto& camera = *scene.findAny("Cam")->getComponent<CameraResolution>();
    EXPECT_NEAR(camera.viewport.x, 0.125f, 1e-6);
    EXPECT_NEAR(camera.viewport.w, 0.75f, 1e-6);
    // The engine's picture follows the same rule: pillar boxes of 192 pixels.
    EXPECT_NEAR(f.engine->picture().x, 192.0f, 1e-3);
}

}  // namespace
}  // namespace vantor
