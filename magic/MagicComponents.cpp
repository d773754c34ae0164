/*
 * Gathers the registration of the magic components behind one call, so the caller needs none of
 * their headers.
 */
#include "magic/MagicComponents.h"

#include "magic/ChangeRune.h"
#include "magic/MagicKeys.h"
#include "magic/MagicSlot.h"
#include "magic/MagicSlotManager.h"

namespace vantor {

void registerMagic(Engine& engine) {
    registerMagicSlotManager(engine);
    registerMagicSlot(engine);
    registerChangeRune(engine);
    registerMagicKeys(engine);
}

}  // namespace vantor
