#include "app/SaveInUseNotice.h"

#include "app/DataController.h"
#include "engine/GameObject.h"

namespace vantor {

void SaveInUseNotice::start() {
    GameObject* shown = gameObject().findChild(banner);
    if (!shown) return;
    // The record is loaded by now (the shell reads it at every scene start), so this asks
    // nothing new of the disk.
    shown->setActive(!DataController::Instance().heldElsewhere().empty());
}

}  // namespace vantor
