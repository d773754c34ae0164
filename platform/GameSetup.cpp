/*
 * Prepares an engine for the game in a fixed order: component types first, then the lasting data
 * object, the script fields and the animations.
 */
#include "platform/GameSetup.h"

#include <filesystem>

#include "app/DataController.h"
#include "app/GameData.h"
#include "engine/BuiltinComponents.h"
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"
#include "platform/GameComponents.h"

namespace vantor {

std::string installGame(Engine& engine) {
    registerBuiltinComponents(engine);
    registerGameComponents(engine);
    // The record's holder lives beside the scenes for the whole run, as the controller does.
    if (!engine.keep().findAny("DataController")) engine.keep().createObject("DataController");
    // The record is looked up whenever the provider is called, not captured now.
    engine.addFieldProvider("GameData", [](FieldTable& table) {
        describeFields(DataController::Instance().gameData(), table);
    });
    // An empty string means success.
    if (auto error = engine.loadAnimations()) return *error;
    return {};
}

void installScriptCommands(ScriptRunner& runner, Engine& engine) {
    installGameScriptCommands(runner, engine);
}

std::string firstScene(const Engine& engine) {
    namespace fs = std::filesystem;
    for (const char* name : {"Intro", "Game"}) {
        if (fs::exists(engine.config().assetDir + "/scenes/" + name + ".json")) return name;
    }
    // Returned even if neither file exists, so the caller always gets a name.
    return "Game";
}

}  // namespace vantor
