#pragma once
// The registry of the game's component types and game-specific script commands; each
// subsystem adds its own entries here.

namespace vantor {

class Engine;
class ScriptRunner;

void registerGameComponents(Engine& engine);
void installGameScriptCommands(ScriptRunner& runner, Engine& engine);

}  // namespace vantor
