#pragma once
// Scenario-script commands for the backend:
//   backend hold      keep replies from being delivered, as a backend slower than any wait would
//   backend release   deliver them again ("await backend" then waits for them)
//   backend data KEY VALUE
//                     store one player-data key of the signed-in player, as the game would
//   backend stat STATISTIC VALUE
//                     store one statistic of the signed-in player
//   backend player NAME [STATISTIC VALUE]...
//                     another player on the same server: registered with the display name NAME
//                     and those statistics (for the rankings)
// The last three wait (in real time, the virtual clock standing still) for the server's answer.

namespace vantor {

class ScriptRunner;

void installBackendScriptCommands(ScriptRunner& runner);

}  // namespace vantor
