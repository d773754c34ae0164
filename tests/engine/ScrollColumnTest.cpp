// A scroll column stacks its rows from its top and shows only its window of them; the window
// stays inside the list when it scrolls and when rows go.

#include "engine/ScrollColumn.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Widgets.h"
#include "tests/engine/EngineFixture.h"

namespace vantor {
namespace {

std::string shownRows(GameObject& column) {
    std::string shown;
    for (GameObject* row : column.children())
        shown += row->activeSelf() ? row->name() : std::string();
    return shown;
}

TEST(ScrollColumn, ShowsItsWindowOfRowsStackedFromTheTop) {
    testing::EngineFixture f;
    f.sceneFrom(R"({"objects": [
        {"name": "List", "space": "ui", "size": [400, 300],
         "components": [{"type": "ScrollColumn", "rowHeight": 100, "visibleRows": 3,
                         "downButton": "Down"}],
         "children": [
            {"name": "a", "space": "ui"}, {"name": "b", "space": "ui"}, {"name": "c", "space": "ui"},
            {"name": "d", "space": "ui"}, {"name": "e", "space": "ui"}]},
        {"name": "Down", "space": "ui", "components": [{"type": "Button"}]}]})");
    f.frames(1);
    GameObject& list = *f.engine->findAny("List");
    auto& column = *list.getComponent<ScrollColumn>();
    EXPECT_EQ(shownRows(list), "abc");
    EXPECT_FLOAT_EQ(f.engine->findAny("a")->localPosition().y, 100);
    EXPECT_FLOAT_EQ(f.engine->findAny("c")->localPosition().y, -100);

    column.scroll(1);
    EXPECT_EQ(shownRows(list), "bcd");
    EXPECT_FLOAT_EQ(f.engine->findAny("b")->localPosition().y, 100);
    // A page down stops at the last full window.
    f.engine->findAny("Down")->getComponent<Button>()->click();
    EXPECT_EQ(shownRows(list), "cde");
    column.scroll(-10);
    EXPECT_EQ(shownRows(list), "abc");

    column.scroll(2);
    f.engine->scene()->destroy(f.engine->findAny("e"));
    f.engine->scene()->destroy(f.engine->findAny("d"));
    f.frames(1);
    EXPECT_EQ(column.first(), 0);
    EXPECT_EQ(shownRows(list), "abc");
}

}  // namespace
}  // namespace vantor
