#pragma once
// The board notation of scenario scripts, top row first, cells separated by spaces, rows by
// '/': "." empty, "0"-"11" a free rune, "bN" a bound rune, "X" an X-block, "O" an
// obstruction rune.

#include <string>

namespace vantor {

class BoardModel;
class Engine;
class GameManager;
class ScriptRunner;

// Reads the notation into `board`; returns an error text (and leaves `board`) when it is bad.
std::string parseBoard(const std::string& notation, BoardModel& board);
std::string formatBoard(const BoardModel& board);  // four lines, top row first
// Replaces the board with the cells described; returns an error text for bad notation.
std::string setBoard(GameManager& game, const std::string& notation);
// Four lines, top row first.
std::string printBoard(const GameManager& game);
// "" when the board matches (a '~' cell: empty or a level-0 rune), else what differs.
std::string expectBoard(const GameManager& game, const std::string& notation, std::string& error);
void installBoardScriptCommands(ScriptRunner& runner, Engine& engine);

}  // namespace vantor
