#pragma once
// A frame-time counter: a smoothed frame time and rate in a label at the top left.

#include <string>

#include "engine/Component.h"

namespace vantor {

class FPSDisplay : public Component {
public:
    const char* className() const override { return "FPSDisplay"; }
    void start() override;
    void update() override;
    void describe(Binder& binder) override;

    // The label text for a smoothed frame time: "16.7 ms (60 fps)".
    static std::string format(float deltaTime);

    int fFont_Size = 0;
    float Red = 1, Green = 1, Blue = 1;
    float deltaTime = 0;
};

}  // namespace vantor
