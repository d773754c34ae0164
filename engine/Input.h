#pragma once
// Input as the game reads it each frame: the primary mouse button and touch 0 in picture
// pixels (origin bottom left, y up, so a drag upwards has a positive dy), keys pressed this
// frame, and whether the pointer is over an interface control.

#include <string>
#include <vector>

#include "engine/Math.h"

namespace vantor {

// Digit1 ... Digit4: the number keys that cast the Game screen's four carried skills.
enum class Key {
    Up,
    Down,
    Left,
    Right,
    Back,
    Enter,
    Space,
    Backspace,
    Delete,
    Home,
    End,
    Tab,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
};

// What the platform's text input delivered, in order, for the focused text field: committed
// text (typed, or the end of a composition), the composition in progress (Hangul syllables are
// built from several key presses), a paste, or an editing key.
struct TextEvent {
    enum class Kind { Commit, Compose, Paste, Key };
    Kind kind = Kind::Commit;
    std::string text;
    Key key = Key::Backspace;
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Called by the platform at the start of every frame before it feeds the frame's events.
    void beginFrame();

    void mouseMoved(Vec2 position);
    void mousePressed(Vec2 position);
    void mouseReleased(Vec2 position);
    void touchChanged(const Touch& touch);
    void touchEnded(int id);
    void keyPressed(Key key);
    // Text input, only meaningful while a text field has the focus (the platform asks the
    // engine). Editing keys pressed through keyPressed are passed on to the field as well.
    void textCommitted(std::string text);
    void textComposing(std::string text);
    void textPasted(std::string text);

    bool mouseButtonDown() const { return mouseDown_; }  // went down this frame
    bool mouseButton() const { return mouseHeld_; }      // held now
    bool mouseButtonUp() const { return mouseUp_; }      // released this frame
    Vec2 mousePosition() const { return mousePosition_; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool keyDown(Key key) const;
    const std::vector<Key>& keysDown() const { return keys_; }
    const std::vector<TextEvent>& textEvents() const { return text_; }
    // This frame's keys and typing go nowhere (something covers the whole app, as a
    // full-screen ad does on a phone).
    void discardKeys() {
        keys_.clear();
        text_.clear();
    }

    // Where the pointer is: the mouse, or touch 0 when a touch is on the screen.
    Vec2 pointerPosition() const;
    bool pointerOverControl() const { return overControl_; }
    void setPointerOverControl(bool over) { overControl_ = over; }
    // Frames since the player last did anything (a press, a touch, a move, a key, typing); 0
    // while a button or a finger is held.
    long idleFrames() const { return idleFrames_; }

private:
    bool mouseDown_ = false;
    bool mouseHeld_ = false;
    bool mouseUp_ = false;
    Vec2 mousePosition_;
    std::vector<Touch> touches_;
    std::vector<int> endedTouches_;
    std::vector<Key> keys_;
    std::vector<TextEvent> text_;
    bool overControl_ = false;
    bool active_ = false;  // something happened since the last beginFrame
    long idleFrames_ = 0;
};

}  // namespace vantor
