/*
 * Applies a language through one path, whether it comes from the stored preference at start or
 * from a button handler: EngOn and KorOn both end in choose(), which reloads the texts, sets the
 * highlights and stores the choice.
 */
#include "app/LocalManager.h"

#include "app/LocalizationManager.h"
#include "engine/Binder.h"
#include "engine/Engine.h"

namespace vantor {

void LocalManager::start() {
    if (engine().prefs().getInt("Lang", 0) != 0) {
        KorOn();
    } else {
        EngOn();
    }
}

void LocalManager::choose(const char* table, int lang, bool korean) {
    // With no Instance the call changes nothing, neither the highlights nor the stored preference.
    if (!LocalizationManager::Instance) return;
    if (GameObject* holder = engine().findAny("LocalizationManager")) {
        if (auto* manager = holder->getComponent<LocalizationManager>())
            manager->ReloadTexts(table);
    }
    if (GameObject* eng = engine().findAny(EngB)) eng->setActive(!korean);
    if (GameObject* kor = engine().findAny(KorB)) kor->setActive(korean);
    engine().prefs().setInt("Lang", lang);
}

void LocalManager::EngOn() {
    choose("Eng", 0, false);
}
void LocalManager::KorOn() {
    choose("Kor", 1, true);
}

void LocalManager::describe(Binder& b) {
    b.handler("EngOn", [this] { EngOn(); });
    b.handler("KorOn", [this] { KorOn(); });
}

}  // namespace vantor
