#pragma once
// The online part's scene components and its scenario commands.

namespace vantor {

class Engine;
class ScriptRunner;

void registerOnline(Engine& engine);
// "await backend": waits (in real time, the virtual clock standing still) until every backend
// request made so far has been answered and its handler has run.
void installOnlineScriptCommands(ScriptRunner& runner, Engine& engine);

}  // namespace vantor
