/*
 * Plays the configured animation on the component's own object at start.
 */
#include "app/StartAnimation.h"

#include "engine/Engine.h"

namespace vantor {

void StartAnimation::start() {
    if (!animation.empty()) engine().playAnimation(gameObject(), animation);
}

}  // namespace vantor
