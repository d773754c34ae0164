#pragma once
// The board as text, top row first, cells separated by spaces, rows by '/': "." empty, "0"-"11"
// a free rune, "bN" a bound rune, "X" an X-block, "O" an obstruction rune. Scenario scripts
// and the tests of the rules write boards this way.

#include <string>

namespace vantor {

class BoardModel;

// Reads the notation into `board`; returns an error text (and leaves `board`) when it is bad.
std::string parseBoard(const std::string& notation, BoardModel& board);
std::string formatBoard(const BoardModel& board);  // four lines, top row first

}  // namespace vantor
