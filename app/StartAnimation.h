#pragma once
// Restarts a named animation on its object when the object first starts, so a scene can run a
// splash, reveal itself or start its music from the end event of that animation
// ("events": {"tick": "SoundManager.BGMPlay"}) without a manager of its own.

#include <string>

#include "engine/Component.h"

namespace vantor {

class StartAnimation : public Component {
public:
    const char* className() const override { return "StartAnimation"; }
    void start() override;

    std::string animation;  // a scene property
};

}  // namespace vantor
