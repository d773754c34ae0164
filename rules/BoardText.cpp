/*
 * Converts a four by four board to and from text. Parsing splits the text at whitespace into rows
 * of tokens, checks the shape, then turns each token into a cell; formatting writes the same
 * tokens back. Rows differ: the parser needs a standalone "/", the formatter ends lines with a
 * newline, so formatted text does not parse as it stands.
 */
#include "rules/BoardText.h"

#include <charconv>
#include <sstream>
#include <string_view>
#include <vector>

#include "rules/BoardModel.h"

namespace vantor {

std::string parseBoard(const std::string& notation, BoardModel& board) {
    // Begins with one open row, so three slashes give four rows; a leading or trailing slash
    // leaves an empty row and the text is refused.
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
    // Filled apart from `board`, so a bad cell late in the text leaves the caller's board
    // untouched.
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
                // Tokens read with >> are never empty, so the first character exists.
                bool bound = cell[0] == 'b';
                std::string_view digits(cell);
                if (bound) digits.remove_prefix(1);
                int level = -1;
                auto [end, failure] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), level);
                // "3x" stops before the end, a lone "b" has no digits to convert, and "-1"
                // converts but falls below the range.
                if (failure != std::errc{} || end != digits.data() + digits.size() || level < 0 ||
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
    // Only the bound mark and the level are written, so a darkened rune reads like a plain one.
    std::string token = cell.bound ? "b" : "";
    token.append(std::to_string(cell.level));  // built by appending, which GCC 12 reads right
    return token;
}

}  // namespace

std::string formatBoard(const BoardModel& board) {
    std::string out;
    // Counts down because y 3 is the top row, matching the parser's flip.
    for (int y = 3; y >= 0; --y) {
        for (int x = 0; x < 4; ++x) {
            if (x) out += ' ';
            out += cellToken(board.at(x, y));
        }
        out += '\n';
    }
    return out;
}

}  // namespace vantor
