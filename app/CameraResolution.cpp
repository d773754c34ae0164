/*
 * Fits the component's viewport to the reported screen and exposes the result as four bound
 * fields.
 */
#include "app/CameraResolution.h"

#include "engine/Binder.h"
#include "engine/Engine.h"

namespace vantor {

void CameraResolution::RescaleCamera() {
    Vec2 screen = engine().screenSize();
    // Without a fitted rectangle the previous viewport stays, at first the whole screen.
    if (auto fitted = letterboxViewport(screen.x, screen.y)) viewport = *fitted;
}

void CameraResolution::describe(Binder& binder) {
    binder.handler("RescaleCamera", [this] { RescaleCamera(); });
    binder.field("x", viewport.x);
    binder.field("y", viewport.y);
    binder.field("width", viewport.w);
    binder.field("height", viewport.h);
}

}  // namespace vantor
