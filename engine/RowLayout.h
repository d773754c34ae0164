#pragma once
// Lays out a row of panels side by side, centred on the row's own x: only the members that are
// shown take a place, so a row never leaves a hole for a panel that is off. The members are the
// named objects, or the row's children when no names are given; each keeps its own height.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace vantor {

class GameObject;

class RowLayout : public Component {
public:
    const char* className() const override { return "RowLayout"; }
    void start() override;
    void update() override;

    std::vector<std::string> members;  // scene property; empty: the children
    float gap = 20;                    // between two panels, in the members' units

    // Places the shown members now (the frame's update does the same).
    void layOut();

private:
    std::vector<GameObject*> members_;
};

}  // namespace vantor
