// Game time at a scale: stopped at 0 (a login covering the game), frames still run.

#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.h"

namespace vantor {
namespace {

struct Clocked : Component {
    const char* className() const override { return "Clocked"; }
    int updates = 0;
    float seen = 0;
    void update() override {
        ++updates;
        seen += engine().deltaTime();
    }
};

TEST(TimeScale, StoppedTimeHoldsDelayedCallsAndDeltaButNotFrames) {
    testing::EngineFixture f;
    Scene& scene = f.sceneFrom(R"({"objects": [{"name": "C"}]})");
    Clocked& c = scene.findAny("C")->addComponent<Clocked>();
    f.engine->flushAwake();
    int calls = 0;
    f.engine->invoke(
        c, "later", [&] { ++calls; }, 0.1);  // five frames of game time
    f.frames(2);
    f.engine->setTimeScale(0);
    f.frames(50);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(c.updates, 52);
    EXPECT_FLOAT_EQ(c.seen, 0.04f);
    EXPECT_DOUBLE_EQ(f.engine->time(), 0.04);
    f.engine->setTimeScale(1);
    f.frames(2);
    EXPECT_EQ(calls, 0);
    f.frames(1);
    EXPECT_EQ(calls, 1);  // the fifth frame of game time
    EXPECT_DOUBLE_EQ(f.engine->time(), 0.1);
}

}  // namespace
}  // namespace vantor
