#pragma once
// Scenario-script checks for the magic bar:
//   expect plays CLIP N         the clip was started N times since the last "plays reset"
//   plays reset                 starts the count again (headless runs record every start)
//   expect fill NAME VALUE      the fill amount of the Image on that object (a gauge), as %g
//   expect slider NAME VALUE    the value of the Slider on that object, as %g
//   expect slidermax NAME VALUE the maximum of that Slider
//   expect barcolour NAME rrggbb  the fill colour of the Slider on that object
// and the same with "print" for each (print plays CLIP, print fill NAME, ...).

namespace vantor {

class Engine;
class ScriptRunner;

void installMagicScriptCommands(ScriptRunner& runner, Engine& engine);

}  // namespace vantor
