#include "app/LocalizedText.h"

#include "app/LocalizationManager.h"
#include "engine/GameObject.h"
#include "engine/Widgets.h"

namespace vantor {

void LocalizedText::awake() {
    text = gameObject().getComponent<Text>();
    // A table loaded by an earlier scene applies before the first frame is drawn.
    ReloadText();
}

void LocalizedText::ReloadText() {
    if (!LocalizationManager::Instance || !text) return;
    text->text = LocalizationManager::Instance->GetLocalizedValue(key);
}

}  // namespace vantor
