/*
 * Single entry point that gathers the diagnostics and board registrations; a new group of
 * components or script commands is added here.
 */
#include "app/GameComponents.h"

#include "app/Diagnostics.h"
#include "board/BoardComponents.h"
#include "board/BoardNotation.h"
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"

namespace vantor {

void registerGameComponents(Engine& engine) {
    registerDiagnostics(engine);
    registerBoard(engine);
}

void installGameScriptCommands(ScriptRunner& runner, Engine& engine) {
    installBoardScriptCommands(runner, engine);
}

}  // namespace vantor
