#pragma once
// Slides one rune towards its cell, half a unit per frame; a rune that merges away removes
// itself when it arrives.

#include "engine/Component.h"

namespace vantor {

class Moving : public Component {
public:
    static constexpr float kStep = 0.5f;  // world units per frame: four frames per cell

    const char* className() const override { return "Moving"; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Moving>(*this); }
    void update() override;
    void describe(Binder& binder) override;

    // (Re)targets the rune at cell (x2, y2) and makes one step.
    void Move(int x2, int y2, bool combine);

    bool enabled = true;  // switched off while the rune is bound
    bool move = false;
    bool _combine = false;
    int _x2 = 0;
    int _y2 = 0;
};

}  // namespace vantor
