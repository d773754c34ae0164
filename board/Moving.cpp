/*
 * One call to Move() stores the target and takes the first step; update() then repeats that call
 * each frame, while enabled, until the position equals the target. Every step sets the board's mc
 * to 1. Arrival clears move, and a combining rune then destroys its own object.
 */
#include "board/Moving.h"

#include "board/GameManager.h"
#include "engine/Binder.h"
#include "engine/Engine.h"

namespace vantor {

void Moving::update() {
    if (enabled && move) Move(_x2, _y2, _combine);
}

void Moving::Move(int x2, int y2, bool combine) {
    _x2 = x2;
    _y2 = y2;
    _combine = combine;
    move = true;
    GameObject& self = gameObject();
    Vec3 target = GameManager::cellPosition(x2, y2);
    Vec3 next = moveTowards(self.localPosition(), target, kStep);
    self.setLocalPosition(next);
    if (GameManager::instance) GameManager::instance->board.mc = 1;
    if (next == target) {
        move = false;
        if (_combine) {
            _combine = false;
            scene().destroy(&self);
        }
    }
}

void Moving::describe(Binder& binder) {
    binder.field("move", move);
    binder.field("_combine", _combine);
    binder.field("_x2", _x2);
    binder.field("_y2", _y2);
}

}  // namespace vantor
