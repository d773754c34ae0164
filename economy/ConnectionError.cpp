#include "economy/ConnectionError.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace vantor {

void showConnectionError(Engine& engine) {
    if (!engine.manager("LoginManager")) return;
    if (GameObject* panel = engine.findAny("ErrorUI")) panel->setActive(true);
}

}  // namespace vantor
