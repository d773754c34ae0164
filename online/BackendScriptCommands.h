#pragma once
// Scenario-script commands for the backend (the embedded server, or BackendUrl):
//   backend wait      wait (real time, 10 s at most) until every request sent has been answered
//                     and its handler has run
//   backend hold      keep replies from being delivered, as a backend slower than any wait would
//   backend release   deliver them again from the next frame on
//   backend guest     register a new guest account and log in to it (waits for both)

namespace vantor {

class ScriptRunner;

void installBackendScriptCommands(ScriptRunner& runner);

}  // namespace vantor
