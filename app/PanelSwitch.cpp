/*
 * Hides and shows the panels named in scene data when its "apply" handler runs, and registers the
 * factory that fills both lists from the component's JSON.
 */
#include "app/PanelSwitch.h"

#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace vantor {

void PanelSwitch::apply() {
    // Hiding comes first, so a panel named in both lists ends up visible. An unknown name is
    // skipped silently here but logged below.
    for (const auto& name : hide) {
        if (GameObject* o = engine().findAny(name)) o->setActive(false);
    }
    for (const auto& name : show) {
        GameObject* o = engine().findAny(name);
        if (!o) {
            Log::warning("PanelSwitch: no panel named " + name);
            continue;
        }
        o->setActive(true);
        engine().playAnimation(*o, "popup");
    }
}

void PanelSwitch::describe(Binder& binder) {
    binder.handler("apply", [this] { apply(); });
}

void registerPanelSwitch(Engine& engine) {
    engine.registerComponent("PanelSwitch", [](const nlohmann::json& p) {
        auto panel = std::make_unique<PanelSwitch>();
        // An absent key gives an empty list, so a switch may only show or only hide.
        panel->show = p.value("show", std::vector<std::string>{});
        panel->hide = p.value("hide", std::vector<std::string>{});
        return panel;
    });
}

}  // namespace vantor
