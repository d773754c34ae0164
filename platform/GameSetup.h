#pragma once
// Wires the game into the engine: component types that scene files name, the record's fields
// for scripts, the animations, and the script commands that speak the board notation.

#include <string>

namespace vantor {

class Engine;
class ScriptRunner;

// Returns an error text when the game's assets cannot be read.
std::string installGame(Engine& engine);
void installScriptCommands(ScriptRunner& runner, Engine& engine);
// The scene the app opens with.
std::string firstScene(const Engine& engine);

}  // namespace vantor
