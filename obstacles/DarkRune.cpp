/*
 * Switches one rune between its dark and its clear look through three child objects; a missing
 * child is passed over and the others still change.
 */
#include "obstacles/DarkRune.h"

#include "app/DataController.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace vantor {

GameObject* DarkRune::child(const char* name) const {
    return gameObject().findChild(name);
}

void DarkRune::Dark() {
    if (GameObject* marker = child("blackchk")) marker->setTag(kMarkerTag);
    if (GameObject* shade = child("Shade")) shade->setActive(true);
    if (GameObject* label = child("Lv")) label->setActive(false);
}

void DarkRune::Cure() {
    // Taking the tag off drops the marker from searches for kMarkerTag, so a cured rune is no
    // longer found as dark.
    if (GameObject* marker = child("blackchk")) marker->setTag("Untagged");
    if (GameObject* shade = child("Shade")) shade->setActive(false);
    // With the level markers switched off the label stays hidden.
    if (GameObject* label = child("Lv")) {
        label->setActive(DataController::Instance().gameData().runelv == 1);
    }
}

void DarkRune::describe(Binder& b) {
    b.handler("Dark", [this] { Dark(); });
    b.handler("Cure", [this] { Cure(); });
}

}  // namespace vantor
