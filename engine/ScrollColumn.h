#pragma once
// A window onto a long column of rows: the object's children are stacked top first,
// `rowHeight` apart from the object's top edge, and only the `visibleRows` from `first` on are
// shown, so a list of fifty fits a panel without drawing past it. Scrolled a row at a time by
// a drag over the column and the up and down keys while it is shown, and a page at a time by
// the buttons the scene names (properties "upButton", "downButton").

#include <string>

#include "engine/Component.h"

namespace vantor {

class ScrollColumn : public Component {
public:
    const char* className() const override { return "ScrollColumn"; }
    void start() override;
    void update() override;
    void describe(Binder& binder) override;

    // Moves the window by `rows` (positive: further down the list), kept inside the list.
    void scroll(int rows);
    // Places and shows the rows of the window now (every frame does the same).
    void layOut();
    int first() const { return first_; }

    float rowHeight = 100;  // scene properties, in the column's units
    int visibleRows = 8;
    std::string upButton, downButton;

private:
    void followDrag();
    int first_ = 0;
    bool dragging_ = false;
    float dragCarry_ = 0;  // window pixels dragged and not yet turned into rows
    float lastPointerY_ = 0;
};

}  // namespace vantor
