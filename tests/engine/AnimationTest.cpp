/*
 * Plays animations on a small JSON scene, stepping the engine frame by frame and counting the
 * events that reach a handler. The event name travels from the object or the definition through
 * the binder to Listener, whose counter the test reads. A second test loads a broken definition
 * without an engine.
 */
#include <gtest/gtest.h>

#include "engine/Binder.h"
#include "tests/engine/EngineFixture.h"

namespace vantor {
namespace {

using testing::EngineFixture;

struct Listener : Component {
    const char* className() const override { return "Listener"; }
    bool isManager() const override { return true; }
    void describe(Binder& b) override {
        // The class name and this handler name together form "Listener.done", the text the JSON
        // below refers to.
        b.handler("done", [this] { ++calls; });
    }
    int calls = 0;
};

TEST(Animation, RestartsAreRecordedTheLastPoseIsHeldAndTheBoundEventRunsOnce) {
    EngineFixture f;
    // Registration has to precede sceneFrom, whose JSON names this component type.
    f.engine->registerComponent("Listener",
                                [](const nlohmann::json&) { return std::make_unique<Listener>(); });
    // fadeOut names no event, so Panel's own "events" entry supplies it; start carries its own.
    f.engine->animations().load(nlohmann::json::parse(
        R"({"fadeOut": {"duration": 0.1, "alpha": [[0, 1], [1, 0]]},
            "start": {"duration": 1.0, "eventAt": 0, "event": "Listener.done"}})"));
    Scene& scene = f.sceneFrom(R"({"objects": [{"name": "L", "components": [{"type": "Listener"}]},
        {"name": "Panel", "events": {"fadeOut": "Listener.done"}}]})");
    GameObject& panel = *scene.findAny("Panel");
    auto& listener = *scene.findAny("L")->getComponent<Listener>();

    f.engine->playAnimation(panel, "fadeOut");
    f.engine->playAnimation(panel, "fadeOut");
    f.frames(4);
    EXPECT_EQ(listener.calls, 0);
    EXPECT_TRUE(panel.animation().running);
    f.frames(1);
    EXPECT_EQ(listener.calls, 1);
    f.frames(10);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FLOAT_EQ(panel.animation().pose.alpha, 0.0f);

    // An event placed at the start runs on the first frame of the animation.
    f.engine->playAnimation(panel, "start");
    f.frames(1);
    EXPECT_EQ(listener.calls, 2);
    EXPECT_EQ(panel.animation().history, (std::vector<std::string>{"fadeOut", "fadeOut", "start"}));
}

TEST(Animation, MalformedDefinitionsAreReportedByName) {
    AnimationLibrary library;
    // The key holds a time but no value.
    auto error = library.load(nlohmann::json::parse(R"({"bad": {"scale": [[0]]}})"));
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("bad"), std::string::npos);
}

}  // namespace
}  // namespace vantor
