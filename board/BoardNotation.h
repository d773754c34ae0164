#pragma once
// The board notation of scenario scripts, top row first, cells separated by spaces, rows by
// '/': "." empty, "0"-"11" a free rune, "bN" a bound rune, "X" an X-block, "O" an
// obstruction rune.

#include <string>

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
// Marks a rune bound (or free again): tag, movement and the web overlay.
void setBound(class GameObject& rune, bool bound);
void installBoardScriptCommands(ScriptRunner& runner, Engine& engine);

}  // namespace vantor
