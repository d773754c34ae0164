/*
 * Copies the energy counter's text, behind a localized lead-in, into EnergyOfferTime on each
 * update while its object is active.
 */
#include "economy/EnergyOffer.h"

#include "app/LocalizedText.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneHelpers.h"
#include "engine/Widgets.h"

namespace vantor {

void EnergyOffer::update() {
    if (!gameObject().activeInHierarchy()) return;
    GameObject* counter = engine().findAny("staminacounter");
    const Text* shown = counter ? counter->getComponentInChildren<Text>() : nullptr;
    // With no counter, or no text under it, the line written last stays.
    if (!shown) return;
    setObjectText(engine(), "EnergyOfferTime",
                  localizedText("energy_next", "Next point in") + " " + shown->text);
}

}  // namespace vantor
