/*
 * Gives the engine a factory for each of the board's component types, under the type's name. A
 * factory receives the component's JSON and returns a new object that the caller owns. Most ignore
 * the JSON; MergeJuice and ScoreRoll copy their settings from it.
 */
#include "board/BoardComponents.h"

#include "board/GameManager.h"
#include "board/MergeJuice.h"
#include "board/MissionUIManager.h"
#include "board/Moving.h"
#include "board/ReplayViewer.h"
#include "board/ScoreRoll.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"

namespace vantor {

void registerBoard(Engine& engine) {
    engine.registerComponent("GameManager",
                             [](const nlohmann::json&) { return std::make_unique<GameManager>(); });
    engine.registerComponent("MissionUIManager", [](const nlohmann::json&) {
        return std::make_unique<MissionUIManager>();
    });
    engine.registerComponent("Moving",
                             [](const nlohmann::json&) { return std::make_unique<Moving>(); });
    engine.registerComponent("MergeJuice", [](const nlohmann::json& p) {
        auto juice = std::make_unique<MergeJuice>();
        // Passing the field's present value as the fallback keeps the class's own default for an
        // absent key: {"lifetime": 0.5} changes the lifetime and leaves both templates alone.
        juice->flashTemplate = p.value("flash", juice->flashTemplate);
        juice->pointsTemplate = p.value("points", juice->pointsTemplate);
        juice->lifetime = p.value("lifetime", juice->lifetime);
        // Without "tints" the loop runs zero times. One unreadable colour throws, so the component
        // is not built with a tint missing and the later ones shifted.
        for (const auto& tint : p.value("tints", nlohmann::json::array())) {
            Color c;
            if (!parseColor(tint, c)) throw std::runtime_error("bad colour in 'tints'");
            juice->tints.push_back(c);
        }
        return juice;
    });
    engine.registerComponent(
        "ReplayViewer", [](const nlohmann::json&) { return std::make_unique<ReplayViewer>(); });
    engine.registerComponent("ScoreRoll", [](const nlohmann::json& p) {
        auto roll = std::make_unique<ScoreRoll>();
        roll->source = p.value("source", roll->source);
        roll->seconds = p.value("seconds", roll->seconds);
        return roll;
    });
}

}  // namespace vantor
