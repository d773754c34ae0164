#include "progression/LockedNotice.h"

#include "app/LocalizedText.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/SceneHelpers.h"

namespace vantor {

void LockedNotice::press() {
    Engine& e = engine();
    e.playAnimation(gameObject(), "shake");
    playObjectSound(e, "sfx_locked");
    setObjectTextKey(e, "LockedUITxt", reason);
    showObject(e, "LockedUI", true);
    // Restarted on every press: the toast stays up as long as the player keeps asking.
    animateObject(e, "LockedUI", "lockednotice");
}

void LockedNotice::describe(Binder& binder) {
    binder.handler("press", [this] { press(); });
}

void registerLockedNotice(Engine& engine) {
    engine.registerComponent("LockedNotice", [](const nlohmann::json& p) {
        auto notice = std::make_unique<LockedNotice>();
        notice->reason = p.value("reason", std::string());
        return notice;
    });
}

}  // namespace vantor
