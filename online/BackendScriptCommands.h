#pragma once
// Scenario-script commands that play a slow backend on the virtual clock, where a frame takes
// no real time and every reply would otherwise come within a step or two:
//   backend hold      keep replies from being delivered, as a backend slower than any wait would
//   backend release   deliver them again ("await backend" then waits for them)

namespace vantor {

class ScriptRunner;

void installBackendScriptCommands(ScriptRunner& runner);

}  // namespace vantor
