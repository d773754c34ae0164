/*
 * Collects the platform's events into the state the game reads during one frame. beginFrame()
 * drops what lasts a single frame (press and release flags, keys, text) and keeps the held button,
 * the pointer position and the touches still down. The event methods then fill it in again.
 */
#include "engine/Input.h"

#include <algorithm>

namespace vantor {

void Input::beginFrame() {
    // Has to come before the resets below: it judges the frame just ended by active_ and by
    // touches_, including a touch that ended in it.
    idleFrames_ = active_ || mouseHeld_ || !touches_.empty() ? 0 : idleFrames_ + 1;
    active_ = false;
    mouseDown_ = false;
    mouseUp_ = false;
    keys_.clear();
    text_.clear();
    // An ended touch stays readable for the frame in which it ended and goes here.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_)
        t.phase = TouchPhase::Stationary;
}

void Input::mouseMoved(Vec2 position) {
    active_ = true;
    mousePosition_ = position;
}

void Input::mousePressed(Vec2 position) {
    active_ = true;
    mousePosition_ = position;
    mouseDown_ = true;
    mouseHeld_ = true;
}

void Input::mouseReleased(Vec2 position) {
    active_ = true;
    mousePosition_ = position;
    mouseHeld_ = false;
    mouseUp_ = true;
}

void Input::touchChanged(const Touch& touch) {
    active_ = true;
    for (Touch& t : touches_) {
        if (t.id == touch.id) {
            t.position = touch.position;
            // A touch that begins and moves within one frame still reads as Began, so its start is
            // not lost.
            if (t.phase != TouchPhase::Began) t.phase = touch.phase;
            return;
        }
    }
    touches_.push_back(touch);
}

void Input::touchEnded(int id) {
    for (Touch& t : touches_) {
        if (t.id == id) t.phase = TouchPhase::Ended;
    }
}

void Input::keyPressed(Key key) {
    active_ = true;
    keys_.push_back(key);
    // Also queued among the text events, so a Backspace between two commits is applied in its
    // place.
    text_.push_back({TextEvent::Kind::Key, {}, key});
}

void Input::textCommitted(std::string text) {
    active_ = true;
    text_.push_back({TextEvent::Kind::Commit, std::move(text)});
}

void Input::textComposing(std::string text) {
    active_ = true;
    text_.push_back({TextEvent::Kind::Compose, std::move(text)});
}

void Input::textPasted(std::string text) {
    active_ = true;
    text_.push_back({TextEvent::Kind::Paste, std::move(text)});
}

bool Input::keyDown(Key key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

Vec2 Input::pointerPosition() const {
    for (const Touch& t : touches_) {
        if (t.id == 0) return t.position;
    }
    return mousePosition_;
}

}  // namespace vantor
