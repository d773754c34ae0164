#include "board/BoardComponents.h"

#include "board/GameManager.h"
#include "board/Moving.h"
#include "engine/Engine.h"

namespace vantor {

void registerBoard(Engine& engine) {
    engine.registerComponent("GameManager",
                             [](const nlohmann::json&) { return std::make_unique<GameManager>(); });
    engine.registerComponent("Moving",
                             [](const nlohmann::json&) { return std::make_unique<Moving>(); });
}

}  // namespace vantor
