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

TEST(Animation, OrnamentsComeToRestAtTheEndOfTheirCycleWhileThePlayerIsAwayAndGoOnAtATouch) {
    EngineFixture f;
    f.engine->animations().load(nlohmann::json::parse(
        R"({"pulse": {"duration": 0.75, "loop": true, "ornament": true,
                      "scale": [[0, 1], [0.5, 2], [1, 1]]},
            "spinner": {"duration": 0.75, "loop": true, "scale": [[0, 1], [0.5, 2], [1, 1]]}})"));
    Scene& scene = f.sceneFrom(R"({"objects": [{"name": "Glow"}, {"name": "Wait"}]})");
    GameObject& glow = *scene.findAny("Glow");
    GameObject& wait = *scene.findAny("Wait");
    f.engine->playAnimation(glow, "pulse");
    f.engine->playAnimation(wait, "spinner");
    const int restFrames =
        static_cast<int>(Engine::kOrnamentsRestAfterSeconds / Engine::kFrameSeconds);
    int done = 0;
    auto framesToward = [&](int frame) {
        f.frames(frame - done);
        done = frame;
    };
    // Still going a little past the player's time away: it finishes the cycle it is in (the
    // sixth, from 3.75 s to 4.5 s).
    framesToward(restFrames + 10);  // 4.2 s
    EXPECT_GT(glow.animation().pose.scale, 1.2f);
    EXPECT_FALSE(glow.animation().settled);
    framesToward(restFrames + 50);  // past the cycle's end: at rest, and it stays there
    EXPECT_FLOAT_EQ(glow.animation().pose.scale, 1.0f);
    EXPECT_TRUE(glow.animation().settled);
    framesToward(restFrames + 70);
    EXPECT_FLOAT_EQ(glow.animation().pose.scale, 1.0f);
    // A loop that is no ornament (a spinner while something loads) keeps going.
    const float spinnerBefore = wait.animation().pose.scale;
    framesToward(restFrames + 75);
    EXPECT_NE(wait.animation().pose.scale, spinnerBefore);

    // The player moves the mouse: the ornament goes on from the start of its cycle.
    f.engine->input().beginFrame();
    f.engine->input().mouseMoved({10, 10});
    f.engine->step();
    f.frames(10);
    EXPECT_GT(glow.animation().pose.scale, 1.2f);
    EXPECT_FALSE(glow.animation().settled);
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
