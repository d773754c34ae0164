#pragma once
// Keeps the picture at 9:16 on any screen: black bars above and below a taller screen,
// at the sides of a wider one.

#include "engine/Component.h"
#include "engine/Math.h"

namespace vantor {

class CameraResolution : public Component {
public:
    const char* className() const override { return "CameraResolution"; }
    void awake() override { RescaleCamera(); }
    void describe(Binder& binder) override;

    // Fits the viewport to the screen the engine reports; a 0 x 0 screen leaves it alone.
    void RescaleCamera();

    Rect viewport{0, 0, 1, 1};  // normalised x, y, width, height
};

}  // namespace vantor
