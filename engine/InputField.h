#pragma once
// A one-line text field: typing, a caret that moves by whole characters, backspace and delete,
// paste, the composition of an input method (Hangul is built syllable by syllable before it is
// committed) and a password form that shows one dot per character.
//
// The engine gives the focus to the field the player presses and passes it the frame's text
// events; the field writes what it shows into the Text of its `display` child and shows its
// `placeholder` child while it is empty. The platform only feeds text events: no field knows
// where they come from.

#include <cstddef>
#include <string>

#include "engine/Component.h"
#include "engine/Input.h"

namespace vantor {

class Text;

class InputField : public Component {
public:
    static constexpr const char* kPasswordDot = "\u25CF";
    // A paste is cut to this many bytes before it is cleaned: the clipboard is outside input.
    static constexpr std::size_t kMaxPasteBytes = 4096;

    const char* className() const override { return "InputField"; }
    void update() override;
    void onDisable() override;

    // Scene properties.
    bool password = false;
    std::size_t characterLimit = 64;  // characters; 0 would refuse every character
    std::string displayChild;         // the child whose Text shows the contents
    std::string placeholderChild;     // shown while the field is empty and not composing

    const std::string& text() const { return text_; }
    // Replaces the contents (from code: a remembered e-mail); the caret goes to the end.
    void setText(const std::string& text);
    std::size_t caret() const { return caret_; }  // byte offset, always between characters
    const std::string& composition() const { return composition_; }

    // Editing, as the focused field receives it.
    void insert(const std::string& typed);
    void compose(const std::string& partial);
    // The unfinished composition becomes text, as the input method would commit it: when the
    // field is committed (its confirm button, Enter) or loses the focus.
    void commitComposition();
    void backspace();
    void deleteForward();
    void caretLeft();
    void caretRight();
    void caretHome();
    void caretEnd();
    void apply(const TextEvent& event);

    // What the field shows: the contents (or dots) with the composition at the caret, and the
    // byte offset of the caret in that text.
    std::string shownText() const;
    std::size_t shownCaret() const;

    bool focused() const;
    // Whether the caret is drawn now: it blinks while the field has the focus.
    bool caretVisible() const;
    Text* display() const;

private:
    std::string masked(const std::string& part) const;
    void refresh();

    std::string text_;
    std::size_t caret_ = 0;
    std::string composition_;
    float blink_ = 0;
};

}  // namespace vantor
