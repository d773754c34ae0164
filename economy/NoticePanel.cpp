/*
 * Offers a "hide" handler that deactivates the panel's own object, and registers the component
 * under its scene name, ignoring the properties.
 */
#include "economy/NoticePanel.h"

#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace vantor {

void NoticePanel::describe(Binder& b) {
    b.handler("hide", [this] { gameObject().setActive(false); });
}

void registerNoticePanel(Engine& engine) {
    engine.registerComponent("NoticePanel",
                             [](const nlohmann::json&) { return std::make_unique<NoticePanel>(); });
}

}  // namespace vantor
