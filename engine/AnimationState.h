#pragma once
// Per-object animation state: the running (or last finished) animation and its time, the
// visual modifiers it produces, and the history of ids restarted on the object.

#include <string>
#include <vector>

#include "engine/Math.h"

namespace vantor {

struct AnimationPose {
    float scale = 1;
    float alpha = 1;
    Vec2 offset;  // in the object's own space units
    float rotation = 0;
    Color tint;
};

struct AnimationState {
    std::string current;  // empty: none played yet
    float time = 0;
    bool running = false;
    bool eventDone = false;
    bool settled = false;  // a looping ornament holding still at the end of its cycle
    AnimationPose pose;
    std::vector<std::string> history;
};

}  // namespace vantor
