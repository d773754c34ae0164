#include "app/LocalizedText.h"

#include "app/LocalizationManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Widgets.h"

namespace vantor {

void LocalizedText::awake() {
    text = gameObject().getComponent<Text>();
    // A table loaded by an earlier scene applies before the first frame is drawn.
    ReloadText();
}

void LocalizedText::ReloadText() {
    // No key: a label whose text the code writes (a player's name) until it is given one.
    if (!LocalizationManager::Instance || !text || key.empty()) return;
    text->text = LocalizationManager::Instance->GetLocalizedValue(key);
}

std::string localizedText(const std::string& key, const std::string& fallback) {
    const LocalizationManager* texts = LocalizationManager::Instance;
    if (!texts) return fallback;
    std::string value = texts->GetLocalizedValue(key);
    return value.empty() || value == texts->missingTextString ? fallback : value;
}

void setObjectTextKey(Engine& engine, const std::string& name, const std::string& key) {
    GameObject* object = engine.findAny(name);
    LocalizedText* label = object ? object->getComponentInChildren<LocalizedText>() : nullptr;
    if (!label) return;
    label->key = key;
    label->ReloadText();
}

}  // namespace vantor
