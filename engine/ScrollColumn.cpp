/*
 * Shows a moving window of rows over the object's children. The state shared by all ways of
 * scrolling is first_, the index of the top visible row. Buttons hooked up in start(), keys and
 * drags change it through scroll(), and each update() ends with layOut(), which also picks up
 * children added or removed since.
 */
#include "engine/ScrollColumn.h"

#include <algorithm>

#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Widgets.h"

namespace vantor {

void ScrollColumn::scroll(int rows) {
    const int count = static_cast<int>(gameObject().children().size());
    // With 50 children and 8 visible, first_ stays within 0 to 42, so a page down from 40 stops at
    // 42. A list shorter than the window gets the upper bound 0, which keeps the clamp's bounds in
    // order.
    first_ = std::clamp(first_ + rows, 0, std::max(0, count - visibleRows));
    layOut();
}

void ScrollColumn::layOut() {
    GameObject& column = gameObject();
    const int count = static_cast<int>(column.children().size());
    // Rows may have gone since the last frame: never leave the window past the end.
    first_ = std::clamp(first_, 0, std::max(0, count - visibleRows));
    const float top = column.size().y / 2;
    for (int i = 0; i < count; ++i) {
        GameObject* row = column.children()[static_cast<size_t>(i)];
        const bool inWindow = i >= first_ && i < first_ + visibleRows;
        if (inWindow) {
            Vec3 at = row->localPosition();
            // The half row aims at the row's middle: with a height of 800 and rows of 100, the
            // first lands at 350 and the second at 250.
            at.y = top - rowHeight * (static_cast<float>(i - first_) + 0.5f);
            row->setLocalPosition(at);
        }
        if (row->activeSelf() != inWindow) row->setActive(inWindow);
    }
}

void ScrollColumn::followDrag() {
    Input& input = engine().input();
    const Vec2 pointer = input.pointerPosition();  // picture pixels, y up
    const Rect picture = engine().picture();
    // Pointer y counts up from the picture's bottom and window y counts down, hence the
    // subtraction.
    const Vec2 window{picture.x + pointer.x, picture.y + picture.h - pointer.y};
    if (input.mouseButtonDown() && engine().screenRect(gameObject()).contains(window)) {
        dragging_ = true;
        dragCarry_ = 0;
        lastPointerY_ = pointer.y;
    }
    if (!dragging_) return;
    // The release frame still passes, so its last movement counts; the drag then ends at the
    // bottom.
    if (!input.mouseButton() && !input.mouseButtonUp()) {
        dragging_ = false;
        return;
    }
    const float rowPixels =
        rowHeight * engine().screenRect(gameObject()).h / std::max(1.0f, gameObject().size().y);
    // Dragging up brings the rows below into view, as on a phone.
    dragCarry_ += pointer.y - lastPointerY_;
    lastPointerY_ = pointer.y;
    // A zero rowPixels would loop forever. With rows of 50 pixels, a drag of 120 scrolls two rows
    // and carries 20 over.
    while (rowPixels > 0 && dragCarry_ >= rowPixels) {
        scroll(1);
        dragCarry_ -= rowPixels;
    }
    while (rowPixels > 0 && dragCarry_ <= -rowPixels) {
        scroll(-1);
        dragCarry_ += rowPixels;
    }
    if (input.mouseButtonUp()) dragging_ = false;
}

void ScrollColumn::start() {
    const std::pair<const std::string*, int> pages[] = {{&upButton, -1}, {&downButton, 1}};
    for (const auto& [name, direction] : pages) {
        GameObject* o = name->empty() ? nullptr : engine().findAny(*name);
        Button* button = o ? o->getComponent<Button>() : nullptr;
        if (button) button->listeners.push_back([this, d = direction] { scroll(d * visibleRows); });
    }
}

void ScrollColumn::update() {
    Input& input = engine().input();
    if (input.keyDown(Key::Down)) scroll(1);
    if (input.keyDown(Key::Up)) scroll(-1);
    followDrag();
    layOut();
}

void ScrollColumn::describe(Binder& b) {
    b.field("first", first_);
}

}  // namespace vantor
