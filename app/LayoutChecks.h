#pragma once
// Whether the things a screen shows each have their own place: the shown objects among a list
// of names, and which two of them cover part of each other on the screen. Scenario scripts
// ask it with "expect apart NAME..." and "print layout NAME...".

#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace vantor {

class Engine;
class ScriptRunner;

struct PlacedRect {
    std::string name;
    Rect rect;
};

// Every pair of `placed` whose rectangles share more than `tolerance` pixels each way (edges
// that touch are apart), in the order given.
std::vector<std::pair<std::string, std::string>> overlappingPairs(
    const std::vector<PlacedRect>& placed, float tolerance = 0.5f);

void installLayoutScriptCommands(ScriptRunner& runner, Engine& engine);

}  // namespace vantor
