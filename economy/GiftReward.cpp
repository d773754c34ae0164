/*
 * Calls the bindings in order with this object; the count rises even when no handler answers.
 */
#include "economy/GiftReward.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace vantor {

void GiftReward::onEnable() {
    ++granted;
    for (const std::string& binding : grant) {
        if (!engine().callHandler(binding, &gameObject()))
            Log::warning("GiftReward: nothing answers to " + binding);
    }
}

}  // namespace vantor
