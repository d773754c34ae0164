#pragma once
// Scenario commands for advertising: `ads scripted` puts a scripted service in place of the
// desktop one (before the scene that uses it loads); then `ads loads ok|fail|wait`,
// `ads finish ok|fail` (a waiting video load), `ads reward AMOUNT`, `ads close`, `ads clear`;
// `print ads` lists the service's calls since the last clear, and `expect ads CALL ...`
// checks them (none at all when no CALL is given).

namespace vantor {

class Engine;
class ScriptRunner;

void installAdScriptCommands(ScriptRunner& runner, Engine& engine);

}  // namespace vantor
