#pragma once
// Scenario-script expectations about the rows of the ranking panel (listingContainer), whose
// rows all share their names:
//   expect ranking rows N               the number of rows
//   expect ranking ROW FIELD [VALUE]    row ROW (1 = top) shows VALUE ("" when left out) in
//                                       rank, title, name, score or time; rankcolour and
//                                       titlecolour as rrggbb; highlight "own" or "none"

namespace vantor {

class Engine;
class ScriptRunner;

void installRankingScriptCommands(ScriptRunner& runner, Engine& engine);

}  // namespace vantor
