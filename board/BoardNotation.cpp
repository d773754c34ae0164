/*
 * Turns a written board into cells and cells back into text, and lets scenario scripts set, print
 * and check the live board. Setting goes through a scratch model before it reaches the game, while
 * checking compares the printed text with the expected one, token by token. Text runs from the top
 * row down but y counts from the bottom up, so reading and writing both flip the rows.
 */
#include "board/BoardNotation.h"

#include <sstream>
#include <vector>

#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/FieldTable.h"
#include "engine/ScriptRunner.h"

namespace vantor {

std::string parseBoard(const std::string& notation, BoardModel& board) {
    // Each '/' opens another row, so three of them make four; a trailing '/' adds an empty fifth
    // row and is refused. It needs spaces around it: './' counts as one cell token.
    std::vector<std::vector<std::string>> rows(1);
    std::istringstream in(notation);
    std::string token;
    while (in >> token) {
        if (token == "/") {
            rows.emplace_back();
        } else {
            rows.back().push_back(token);
        }
    }
    if (rows.size() != 4) return "a board has four rows separated by '/'";
    for (const auto& row : rows) {
        if (row.size() != 4) return "every board row has four cells";
    }
    // Copied out only after the last cell has passed, so a bad cell leaves the caller's board as
    // it was.
    BoardModel parsed;
    for (int r = 0; r < 4; ++r) {
        for (int x = 0; x < 4; ++x) {
            const std::string& cell = rows[r][x];
            const int y = 3 - r;  // the top row comes first
            if (cell == ".") continue;
            if (cell == "X") {
                parsed.set(x, y, Cell::xblock());
            } else if (cell == "O") {
                parsed.set(x, y, Cell::obstruction());
            } else {
                // 'b11' is cut to '11' and gives a bound rune of level 11. Index 0 exists because
                // >> never delivers an empty token.
                bool bound = cell[0] == 'b';
                int level = -1;
                if (!FieldTable::parse(bound ? cell.substr(1) : cell, level) || level < 0 ||
                    level > BoardModel::kTopLevel) {
                    return "unknown board cell '" + cell + "'";
                }
                parsed.set(x, y, Cell::rune(level, bound));
            }
        }
    }
    board = parsed;
    return {};
}

namespace {

// One cell in the notation: ".", a level, "b" and a level, "X" or "O".
std::string cellToken(const Cell& cell) {
    switch (cell.kind) {
        case CellKind::Empty:
            return ".";
        case CellKind::Obstruction:
            return "O";
        case CellKind::Xblock:
            return "X";
        case CellKind::Rune:
            break;
    }
    std::string token = cell.bound ? "b" : "";
    token.append(std::to_string(cell.level));  // built by appending, which GCC 12 reads right
    return token;
}

}  // namespace

// Rows end in line breaks, not in '/', so parseBoard would take this text for a single row of 16
// cells.
std::string formatBoard(const BoardModel& board) {
    std::string out;
    for (int y = 3; y >= 0; --y) {
        for (int x = 0; x < 4; ++x) {
            if (x) out += ' ';
            out += cellToken(board.at(x, y));
        }
        out += '\n';
    }
    return out;
}

// Parsing comes first, so bad notation returns before the pending spawns or the live board are
// touched.
std::string setBoard(GameManager& game, const std::string& notation) {
    BoardModel board;
    if (std::string error = parseBoard(notation, board); !error.empty()) return error;
    // A scripted board replaces the start runes that are still to come.
    game.engine().scheduler().cancelInvoke(&game, "startSpawn");
    // Needed because the loop below skips empty cells and would leave old runes standing there.
    game.clearBoard();
    for (int y = 3; y >= 0; --y) {
        for (int x = 0; x < 4; ++x) {
            if (!board.at(x, y).empty()) game.placeCell(x, y, board.at(x, y));
        }
    }
    return {};
}

std::string printBoard(const GameManager& game) {
    return formatBoard(game.board.cells);
}

// A malformed expectation is reported through error, a mismatch through the result; the board
// matched only if both are empty.
std::string expectBoard(const GameManager& game, const std::string& notation, std::string& error) {
    std::istringstream in(notation);
    std::vector<std::string> want;
    std::string token;
    while (in >> token) {
        if (token != "/") want.push_back(token);
    }
    if (want.size() != 16) {
        error = "expect board needs 16 cells in four rows";
        return {};
    }
    std::istringstream actual(printBoard(game));
    std::vector<std::string> have;
    while (actual >> token)
        have.push_back(token);
    for (size_t i = 0; i < 16; ++i) {
        // '~' stands for the cell a spawn may have filled: empty or a level-0 rune.
        bool ok = want[i] == "~" ? (have[i] == "." || have[i] == "0") : want[i] == have[i];
        if (!ok) {
            std::string shown = printBoard(game);
            // Index 6 is shown as row 2, column 3: 6 / 4 + 1 and 6 % 4 + 1.
            return "board differs at row " + std::to_string(i / 4 + 1) + ", column " +
                   std::to_string(i % 4 + 1) + ": expected " + want[i] + ", got " + have[i] + "\n" +
                   shown;
        }
    }
    return {};
}

void installBoardScriptCommands(ScriptRunner& runner, Engine&) {
    // The handlers read GameManager::instance when they run, so installing them does not need the
    // Game scene.
    runner.addExpectTopic("board",
                          [](const ScriptRunner::Args& args, std::string& error) -> std::string {
                              if (!GameManager::instance) {
                                  error = "expect board needs the Game scene";
                                  return {};
                              }
                              std::string notation;
                              // Index 2 skips the command and its topic; the board command below
                              // has no topic and starts at 1.
                              for (size_t i = 2; i < args.size(); ++i)
                                  notation += args[i] + " ";
                              return expectBoard(*GameManager::instance, notation, error);
                          });
    runner.addCommand("board", [](const ScriptRunner::Args& args) -> std::string {
        if (!GameManager::instance) return "board needs the Game scene";
        std::string notation;
        for (size_t i = 1; i < args.size(); ++i)
            notation += args[i] + " ";
        return setBoard(*GameManager::instance, notation);
    });
    runner.addPrintTopic("board", [](const ScriptRunner::Args&, std::ostream& out) -> std::string {
        if (!GameManager::instance) return "print board needs the Game scene";
        out << printBoard(*GameManager::instance);
        return {};
    });
}

}  // namespace vantor
