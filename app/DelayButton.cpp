/*
 * Disables the button on the same object when delayButton() runs, then has the engine call
 * onButton() after kGuardSeconds to enable it again.
 */
#include "app/DelayButton.h"

#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace vantor {

void DelayButton::awake() {
    _button = gameObject().getComponent<Button>();
}

void DelayButton::delayButton() {
    if (!_button) return;
    _button->interactable = false;
    // The engine gets the method as text, so this name must match the handler registered in
    // describe().
    engine().invoke(*this, "onButton", kGuardSeconds);
}

void DelayButton::onButton() {
    if (_button) _button->interactable = true;
}

void DelayButton::describe(Binder& binder) {
    binder.handler("delayButton", [this] { delayButton(); });
    binder.handler("onButton", [this] { onButton(); });
}

}  // namespace vantor
