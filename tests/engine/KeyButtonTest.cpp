#include <gtest/gtest.h>

#include "engine/Widgets.h"
#include "tests/engine/EngineFixture.h"

namespace vantor {
namespace {

using testing::EngineFixture;

// Two panels shown from the start (Banner on top), a picker opened later under them, and a
// panel whose button is a child: which button Enter and the back key reach.
// Side by side, so no button covers another; Wait covers the whole screen when shown.
const char* kPanels = R"({"objects": [
    {"name": "Banner", "space": "ui", "order": 40, "children": [
        {"name": "BannerOk", "space": "ui", "pos": [0, 600], "size": [200, 100],
         "components": [{"type": "Button", "enterKey": true}]}]},
    {"name": "Board", "space": "ui", "order": 1, "children": [
        {"name": "BoardOk", "space": "ui", "pos": [0, 200], "size": [200, 100],
         "components": [{"type": "Button", "enterKey": true}]}]},
    {"name": "Picker", "space": "ui", "order": 30, "active": false, "children": [
        {"name": "PickerCancel", "space": "ui", "pos": [0, -200], "size": [200, 100],
         "components": [{"type": "Button", "enterKey": true, "backKey": true}]}]},
    {"name": "Notice", "space": "ui", "order": 20, "active": false, "children": [
        {"name": "NoticeOk", "space": "ui", "pos": [0, -600], "size": [200, 100],
         "components": [{"type": "Button", "enterKey": true, "interactable": false}]}]},
    {"name": "Wait", "space": "ui", "order": 100, "size": [1080, 1920], "active": false,
     "blocksPointer": true}]})";

std::string nameOf(const Button* button) {
    return button ? button->gameObject().name() : "(none)";
}

TEST(KeyButton, AnswersFromThePanelOpenedLastAndTheTopmostOfThoseShownTogether) {
    EngineFixture f;
    Scene& scene = f.sceneFrom(kPanels);
    auto show = [&](const char* name, bool shown) { scene.findAny(name)->setActive(shown); };
    auto enter = [&] { return nameOf(f.engine->keyButton(&Button::enterKey)); };
    auto back = [&] { return nameOf(f.engine->keyButton(&Button::backKey)); };

    EXPECT_EQ(enter(), "BannerOk");  // shown together: the one on top
    EXPECT_EQ(back(), "(none)");
    show("Picker", true);  // drawn under the banner, but opened last
    EXPECT_EQ(enter(), "PickerCancel");
    EXPECT_EQ(back(), "PickerCancel");
    show("Notice", true);  // opened last, but its button cannot be pressed now
    EXPECT_EQ(enter(), "PickerCancel");
    show("Picker", false);
    EXPECT_EQ(enter(), "BannerOk");
    EXPECT_EQ(back(), "(none)");
    show("Board", false);  // hidden and shown again: the latest panel
    show("Board", true);
    EXPECT_EQ(enter(), "BoardOk");
    show("Banner", true);  // already shown: showing it again opens nothing
    EXPECT_EQ(enter(), "BoardOk");
}

TEST(KeyButton, EnterClicksTheChosenButtonOnce) {
    EngineFixture f;
    Scene& scene = f.sceneFrom(kPanels);
    int banner = 0, picker = 0;
    scene.findAny("BannerOk")->getComponent<Button>()->listeners.push_back([&] { ++banner; });
    scene.findAny("PickerCancel")->getComponent<Button>()->listeners.push_back([&] { ++picker; });
    scene.findAny("Picker")->setActive(true);
    f.engine->input().beginFrame();
    f.engine->input().keyPressed(Key::Enter);
    f.engine->step();
    EXPECT_EQ(picker, 1);
    EXPECT_EQ(banner, 0);
}

TEST(KeyButton, PassesOverButtonsThatAPanelDrawnOverThemCovers) {
    EngineFixture f;
    Scene& scene = f.sceneFrom(kPanels);
    auto enter = [&] { return nameOf(f.engine->keyButton(&Button::enterKey)); };
    scene.findAny("Picker")->setActive(true);
    scene.findAny("Wait")->setActive(true);  // a waiting indicator over everything
    EXPECT_EQ(enter(), "(none)");
    EXPECT_EQ(nameOf(f.engine->keyButton(&Button::backKey)), "(none)");
    scene.findAny("Wait")->setActive(false);
    EXPECT_EQ(enter(), "PickerCancel");
    // A panel opened later but drawn under the banner, where the banner lies over its button.
    scene.findAny("PickerCancel")->setLocalPosition({0, 600, 0});
    EXPECT_EQ(enter(), "BannerOk");
}

}  // namespace
}  // namespace vantor
