/*
 * Maps component type names to factories, so that a scene's JSON can create these utilities by
 * name. Only FPSDisplay reads parameters; the other factories ignore theirs.
 */
#include "app/Diagnostics.h"

#include "app/CameraResolution.h"
#include "app/DebugToScreen.h"
#include "app/DelayButton.h"
#include "app/FPSDisplay.h"
#include "engine/Engine.h"

namespace vantor {

void registerDiagnostics(Engine& engine) {
    engine.registerComponent(
        "DebugToScreen", [](const nlohmann::json&) { return std::make_unique<DebugToScreen>(); });
    engine.registerComponent("FPSDisplay", [](const nlohmann::json& p) {
        auto fps = std::make_unique<FPSDisplay>();
        // value() falls back only when the key is absent; a string here would throw. The fallback
        // 0 means unset, which FPSDisplay::start() turns into 50.
        fps->fFont_Size = p.value("fFont_Size", 0);
        fps->Red = p.value("Red", 1.0f);
        fps->Green = p.value("Green", 1.0f);
        fps->Blue = p.value("Blue", 1.0f);
        return fps;
    });
    engine.registerComponent("DelayButton",
                             [](const nlohmann::json&) { return std::make_unique<DelayButton>(); });
    engine.registerComponent("CameraResolution", [](const nlohmann::json&) {
        return std::make_unique<CameraResolution>();
    });
}

}  // namespace vantor
