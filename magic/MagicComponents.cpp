#include "magic/MagicComponents.h"

#include "magic/ChangeRune.h"
#include "magic/MagicKeys.h"
#include "magic/MagicSlot.h"
#include "magic/MagicSlotManager.h"
#include "magic/UnlockManager.h"

namespace vantor {

void registerMagic(Engine& engine) {
    registerMagicSlotManager(engine);
    registerMagicSlot(engine);
    registerUnlockManager(engine);
    registerChangeRune(engine);
    registerMagicKeys(engine);
}

}  // namespace vantor
