#pragma once
// Scenario-script checks for the shop's texts:
//   print colour NAME           the colour of the Text on that object, as hex "rrggbb" (a '#'
//                               would start a comment)
//   expect colour NAME rrggbb   the same as a check (the count texts are red, white or green)

namespace vantor {

class Engine;
class ScriptRunner;

void installShopScriptCommands(ScriptRunner& runner, Engine& engine);

}  // namespace vantor
