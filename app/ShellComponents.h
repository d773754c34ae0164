#pragma once
// The application shell's component types (scenes, sound, texts, loading screen, housekeeping)
// and its script command for the app's life events.

namespace vantor {

class Engine;
class ScriptRunner;

void registerShell(Engine& engine);
// "app background|foreground|close": what the platform sends when the window is minimised or
// loses focus, is restored, or is closed.
void installShellScriptCommands(ScriptRunner& runner, Engine& engine);

}  // namespace vantor
