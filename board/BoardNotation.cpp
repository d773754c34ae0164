/*
 * Lets scenario scripts set, check and print the running game's board as text, and seed its random
 * draws. Setting parses the text first, then rebuilds cells and scene objects through the game.
 * Checking compares text tokens with the printed board, so an expected cell must be spelled as the
 * printer spells it. The script commands look up the game on each run and answer with an error
 * text when there is none.
 */
#include "board/BoardNotation.h"

#include <cstdint>
#include <sstream>

#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/FieldTable.h"
#include "engine/ScriptRunner.h"

#include <sstream>

namespace vantor {

std::string setBoard(GameManager& game, const std::string& notation) {
    BoardModel board;
    // Parsing fills a local board, so bad notation returns here with the running game untouched.
    if (std::string error = parseBoard(notation, board); !error.empty()) return error;
    // A scripted board replaces the start runes that are still to come.
    game.engine().scheduler().cancelInvoke(&game, "startSpawn");
    // Empty cells are skipped below, so old runes must go first. Score and clocks keep their
    // values.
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

// A malformed expectation goes into error with an empty return; a mismatch is the returned text.
std::string expectBoard(const GameManager& game, const std::string& notation, std::string& error) {
    std::istringstream in(notation);
    std::vector<std::string> want;
    std::string token;
    while (in >> token) {
        // Row separators are dropped, so only the total of 16 is checked, not where the rows
        // break.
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
            // Cells count along the rows from zero: i = 6 gives row 6 / 4 + 1 = 2 and column 6 % 4
            // + 1 = 3.
            return "board differs at row " + std::to_string(i / 4 + 1) + ", column " +
                   std::to_string(i % 4 + 1) + ": expected " + want[i] + ", got " + have[i] + "\n" +
                   shown;
        }
    }
    return {};
}

// The seed command keeps a reference to the engine, which must outlive the runner's use of it.
void installBoardScriptCommands(ScriptRunner& runner, Engine& engine) {
    runner.addExpectTopic("board",
                          [](const ScriptRunner::Args& args, std::string& error) -> std::string {
                              if (!GameManager::instance) {
                                  error = "expect board needs the Game scene";
                                  return {};
                              }
                              std::string notation;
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
    // `seed N` makes the rest of a script repeatable: the engine's generator and, while a board
    // runs, the game's own (which the rules draw from).
    runner.addCommand("seed", [&engine](const ScriptRunner::Args& args) -> std::string {
        int seed = 0;
        if (args.size() != 2) return "usage: seed N";
        if (!FieldTable::parse(args[1], seed)) return "seed needs an integer";
        // A negative seed wraps: -1 becomes 4294967295.
        engine.random().seed(static_cast<std::uint32_t>(seed));
        // Seeding the game also starts its move recording afresh.
        if (GameManager::instance)
            GameManager::instance->seedGame(static_cast<std::uint32_t>(seed));
        return {};
    });
    runner.addPrintTopic("board", [](const ScriptRunner::Args&, std::ostream& out) -> std::string {
        if (!GameManager::instance) return "print board needs the Game scene";
        out << printBoard(*GameManager::instance);
        return {};
    });
}

}  // namespace vantor
