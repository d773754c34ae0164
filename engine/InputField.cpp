/*
 * Edits one line of UTF-8 text around a caret. apply() sends each text event to an editing method;
 * commits and pastes meet in insert(), which cleans the text and holds it to the limit, while a
 * composition stays apart from text_ until it is committed. The edits that change what is shown
 * end in refresh(), which writes the display Text and switches the placeholder.
 */
#include "engine/InputField.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Utf8.h"
#include "engine/Widgets.h"

namespace vantor {

void InputField::setText(const std::string& text) {
    // Emptied first, so that insert() has the whole limit as room and leaves the caret at the end.
    text_.clear();
    caret_ = 0;
    composition_.clear();
    insert(text);
}

void InputField::insert(const std::string& typed) {
    composition_.clear();
    std::string clean = utf8::cleanLine(typed);
    // The sizes are unsigned, so a text already over a lowered limit would wrap the subtraction to
    // a huge room. With a limit of 64 and 60 characters present, a paste of 10 keeps its first 4.
    const std::size_t room =
        characterLimit > utf8::length(text_) ? characterLimit - utf8::length(text_) : 0;
    clean = std::string(utf8::prefix(clean, room));
    text_.insert(caret_, clean);
    // Advances by bytes, not characters: one Hangul syllable moves the caret by 3.
    caret_ += clean.size();
    blink_ = 0;
    refresh();
}

void InputField::compose(const std::string& partial) {
    composition_ = utf8::cleanLine(partial);
    blink_ = 0;
    refresh();
}

void InputField::commitComposition() {
    if (composition_.empty()) return;
    // A copy is needed: insert() clears composition_ before it reads its argument, which would
    // otherwise be that same string, now empty.
    const std::string pending = composition_;
    insert(pending);
}

void InputField::backspace() {
    if (!composition_.empty()) return;  // the input method edits its own composition
    const std::size_t from = utf8::previousBoundary(text_, caret_);
    text_.erase(from, caret_ - from);
    caret_ = from;
    blink_ = 0;
    refresh();
}

void InputField::deleteForward() {
    if (!composition_.empty()) return;
    const std::size_t to = utf8::nextBoundary(text_, caret_);
    text_.erase(caret_, to - caret_);
    // The caret stays put, since the erased bytes lie after it.
    refresh();
}

void InputField::caretLeft() {
    caret_ = utf8::previousBoundary(text_, caret_);
    blink_ = 0;
}

void InputField::caretRight() {
    caret_ = utf8::nextBoundary(text_, caret_);
    blink_ = 0;
}

void InputField::caretHome() {
    caret_ = 0;
    blink_ = 0;
}

void InputField::caretEnd() {
    caret_ = text_.size();
    blink_ = 0;
}

void InputField::apply(const TextEvent& event) {
    switch (event.kind) {
        case TextEvent::Kind::Commit:
            insert(event.text);
            break;
        case TextEvent::Kind::Compose:
            compose(event.text);
            break;
        case TextEvent::Kind::Paste:
            // The cut counts bytes and may fall inside a character, so it is made before insert()
            // cleans the text.
            insert(event.text.substr(0, kMaxPasteBytes));
            break;
        case TextEvent::Kind::Key:
            switch (event.key) {
                case Key::Backspace:
                    backspace();
                    break;
                case Key::Delete:
                    deleteForward();
                    break;
                case Key::Left:
                    caretLeft();
                    break;
                case Key::Right:
                    caretRight();
                    break;
                case Key::Home:
                    caretHome();
                    break;
                case Key::End:
                    caretEnd();
                    break;
                default:
                    break;
            }
            break;
    }
}

std::string InputField::masked(const std::string& part) const {
    if (!password) return part;
    std::string dots;
    // Counts characters rather than bytes, so the dots do not depend on how each character is
    // encoded.
    for (std::size_t i = utf8::length(part); i > 0; --i)
        dots += kPasswordDot;
    return dots;
}

std::string InputField::shownText() const {
    const std::string before = text_.substr(0, caret_);
    return masked(before) + composition_ + masked(text_.substr(caret_));
}

std::size_t InputField::shownCaret() const {
    // Measured in the shown text, which differs from caret_ in a password: after two ASCII letters
    // caret_ is 2, but two dots of 3 bytes each give 6.
    return masked(text_.substr(0, caret_)).size() + composition_.size();
}

bool InputField::focused() const {
    return engine().focusedField() == this;
}

bool InputField::caretVisible() const {
    // On for half a second, off for half a second, on again at every edit.
    return focused() && std::fmod(blink_, 1.0f) < 0.5f;
}

Text* InputField::display() const {
    // The object's own Text serves only when no child is named; a named child that is not found
    // gives null.
    GameObject* child = displayChild.empty() ? nullptr : gameObject().findChild(displayChild);
    return child ? child->getComponent<Text>() : gameObject().getComponent<Text>();
}

void InputField::refresh() {
    if (Text* shown = display()) shown->text = shownText();
    if (placeholderChild.empty()) return;
    // The hint goes at the first composed letter, while text_ is still empty.
    if (GameObject* hint = gameObject().findChild(placeholderChild))
        hint->setActive(text_.empty() && composition_.empty());
}

void InputField::update() {
    // Real frames, not game time: the caret blinks while game time is stopped too.
    blink_ += static_cast<float>(Engine::kFrameSeconds);
    // Repeated each frame, so a change to a public property such as password shows without an
    // edit.
    refresh();
}

void InputField::onDisable() {
    // Hidden is losing the focus: what was being composed is kept.
    commitComposition();
    // Only the focused field clears the focus, so hiding another one does not take it from the
    // field in use.
    if (focused()) engine().setFocusedField(nullptr);
}

}  // namespace vantor
