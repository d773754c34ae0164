#pragma once
// The board notation (rules/BoardText.h) on the Game scene's board and in scenario scripts.

#include <string>

#include "rules/BoardText.h"

namespace vantor {

class Engine;
class GameManager;
class ScriptRunner;

// Replaces the board with the cells described; returns an error text for bad notation.
std::string setBoard(GameManager& game, const std::string& notation);
// Four lines, top row first.
std::string printBoard(const GameManager& game);
// "" when the board matches (a '~' cell: empty or a level-0 rune), else what differs.
std::string expectBoard(const GameManager& game, const std::string& notation, std::string& error);
void installBoardScriptCommands(ScriptRunner& runner, Engine& engine);

}  // namespace vantor
