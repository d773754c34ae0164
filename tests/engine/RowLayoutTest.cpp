// A row lays out only its shown panels, side by side and centred, whether they are its children
// or named objects elsewhere in the scene, and follows panels that are shown or hidden later.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "tests/engine/EngineFixture.h"

namespace vantor {
namespace {

float xOf(testing::EngineFixture& f, const char* name) {
    return f.engine->findAny(name)->localPosition().x;
}

TEST(RowLayout, ChildrenThatAreShownAreCentredWithoutHoles) {
    testing::EngineFixture f;
    f.sceneFrom(R"({"objects": [{"name": "Strip", "space": "ui", "pos": [300, 200],
        "components": [{"type": "RowLayout", "gap": 10}],
        "children": [
            {"name": "A", "space": "ui", "pos": [-400, 0], "size": [100, 50]},
            {"name": "B", "space": "ui", "pos": [-200, 0], "size": [100, 50], "active": false},
            {"name": "C", "space": "ui", "pos": [0, 7], "size": [60, 50]},
            {"name": "D", "space": "ui", "pos": [200, 0], "size": [100, 50], "active": false}]}]})");
    f.frames(1);
    // A and C: 100 + 10 + 60 wide, centred on the strip (the children's frame).
    EXPECT_FLOAT_EQ(xOf(f, "A"), -35);
    EXPECT_FLOAT_EQ(xOf(f, "C"), 55);
    EXPECT_FLOAT_EQ(f.engine->findAny("C")->localPosition().y, 7);  // heights are their own

    f.engine->findAny("D")->setActive(true);
    f.frames(1);
    EXPECT_FLOAT_EQ(xOf(f, "A"), -90);
    EXPECT_FLOAT_EQ(xOf(f, "C"), 0);
    EXPECT_FLOAT_EQ(xOf(f, "D"), 90);
}

TEST(RowLayout, NamedPanelsAreCentredOnTheRow) {
    testing::EngineFixture f;
    f.sceneFrom(R"({"objects": [
        {"name": "Left", "space": "ui", "pos": [-390, 425], "size": [240, 240]},
        {"name": "Limit", "space": "ui", "pos": [0, 425], "size": [330, 220], "active": false},
        {"name": "Right", "space": "ui", "pos": [390, 430], "size": [240, 240]},
        {"name": "Row", "space": "ui", "pos": [0, 425],
         "components": [{"type": "RowLayout", "gap": 100,
                         "members": ["Left", "Limit", "Right", "NotInThisScene"]}]}]})");
    f.frames(1);
    EXPECT_FLOAT_EQ(xOf(f, "Left"), -170);
    EXPECT_FLOAT_EQ(xOf(f, "Right"), 170);

    f.engine->findAny("Limit")->setActive(true);
    f.frames(1);
    EXPECT_FLOAT_EQ(xOf(f, "Left"), -385);
    EXPECT_FLOAT_EQ(xOf(f, "Limit"), 0);
    EXPECT_FLOAT_EQ(xOf(f, "Right"), 385);
}

}  // namespace
}  // namespace vantor
