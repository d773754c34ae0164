#include <gtest/gtest.h>

#include "engine/Widgets.h"
#include "tests/engine/EngineFixture.h"

namespace vantor {
namespace {

using testing::EngineFixture;

// A press and a release at `p` (picture pixels), a step each; whether the pointer was over a
// control while pressed.
bool clickAt(Engine& engine, Vec2 p) {
    engine.input().beginFrame();
    engine.input().mousePressed(p);
    engine.step();
    const bool over = engine.input().pointerOverControl();
    engine.input().beginFrame();
    engine.input().mouseReleased(p);
    engine.step();
    return over;
}

TEST(Letterbox, KeepsNineBySixteenWithBarsOnTheLongerSide) {
    struct Case {
        float w, h;
        Rect want;
    };
    // For 1536 x 2048 a 9:16 picture is 2048 * 9 / 16 = 1152 wide, which is 0.75 of the width,
    // leaving 0.125 on each side. For 540 x 1200 it is 960 high, or 0.8.
    const Case cases[] = {
        {540, 960, {0, 0, 1, 1}},  // exactly 9:16: the full viewport
        {1080, 1920, {0, 0, 1, 1}},
        {1536, 2048, {0.125f, 0, 0.75f, 1}},  // a 3:4 tablet: pillar boxes
        {540, 1200, {0, 0.1f, 1, 0.8f}},      // a taller phone: bars above and below
    };
    for (const Case& c : cases) {
        auto v = letterboxViewport(c.w, c.h);
        ASSERT_TRUE(v.has_value());
        EXPECT_NEAR(v->x, c.want.x, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(v->y, c.want.y, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(v->w, c.want.w, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(v->h, c.want.h, 1e-5) << c.w << "x" << c.h;
    }
    EXPECT_FALSE(letterboxViewport(0, 0).has_value());
}

TEST(Input, ClicksReachTheTopmostButtonUnderThePointerAndMarkThePointerAsOverAControl) {
    EngineFixture f;
    f.engine->setScreenSize(540, 960);
    int backClicks = 0, frontClicks = 0;
    Scene& scene = f.sceneFrom(R"({"objects": [
        {"name": "Back", "space": "ui", "size": [400, 400], "components": [{"type": "Button"}]},
        {"name": "Front", "space": "ui", "order": 5, "size": [200, 200], "components": [{"type": "Button"}]}]})");
    scene.findAny("Back")->getComponent<Button>()->listeners.push_back([&] { ++backClicks; });
    scene.findAny("Front")->getComponent<Button>()->listeners.push_back([&] { ++frontClicks; });

    // The picture centre is (270, 480) in picture pixels (y up).
    EXPECT_TRUE(clickAt(*f.engine, {270, 480}));
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // Outside Front (100 canvas px = 28 picture px).
    EXPECT_TRUE(clickAt(*f.engine, {270 + 80, 480}));
    EXPECT_EQ(backClicks, 1);
    EXPECT_FALSE(clickAt(*f.engine, {20, 20}));
    EXPECT_EQ(backClicks + frontClicks, 2);
}

TEST(Input, WorldSpaceControlsAnswerThePointerUnderTheInterfaceDrawnOverThem) {
    EngineFixture f;
    f.engine->setScreenSize(540, 960);
    int cellClicks = 0;
    // A cell picker in world units (48 picture pixels a unit at 960 high), a panel's background
    // that blocks the pointer over part of the screen, shown later.
    Scene& scene = f.sceneFrom(R"({"objects": [
        {"name": "Cell", "space": "world", "pos": [-3, -6], "size": [1.9, 1.9], "order": 30,
         "components": [{"type": "Button"}]},
        {"name": "Dim", "space": "ui", "pos": [0, -700], "size": [1080, 400], "active": false,
         "blocksPointer": true}]})");
    scene.findAny("Cell")->getComponent<Button>()->listeners.push_back([&] { ++cellClicks; });
    // Cell (-3, -6) is at picture (270 - 144, 480 - 288).
    const Vec2 cell{126, 192};
    EXPECT_EQ(f.engine->controlAt({126, 960 - 192}), scene.findAny("Cell"));
    EXPECT_TRUE(clickAt(*f.engine, cell));
    EXPECT_EQ(cellClicks, 1);
    EXPECT_FALSE(clickAt(*f.engine, {126 + 60, 192}));  // beside the cell, nothing
    scene.findAny("Dim")->setActive(true);
    EXPECT_EQ(f.engine->controlAt({126, 960 - 192}), scene.findAny("Dim"));
    EXPECT_TRUE(clickAt(*f.engine, cell));  // the panel takes it
    EXPECT_EQ(cellClicks, 1);
    // A finger on the cell, with the panel gone: touch 0 goes through the same test.
    scene.findAny("Dim")->setActive(false);
    f.engine->input().beginFrame();
    f.engine->input().touchChanged({0, cell, TouchPhase::Began});
    f.engine->step();
    EXPECT_TRUE(f.engine->input().pointerOverControl());
    f.engine->input().beginFrame();
    f.engine->input().touchEnded(0);
    f.engine->step();
    EXPECT_EQ(cellClicks, 2);
}

}  // namespace
}  // namespace vantor
