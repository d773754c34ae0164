#include "app/GameComponents.h"

#include "app/Diagnostics.h"
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"

namespace vantor {

void registerGameComponents(Engine& engine) { registerDiagnostics(engine); }

void installGameScriptCommands(ScriptRunner&, Engine&) {}

}  // namespace vantor
