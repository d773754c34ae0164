#pragma once
// A board model from the board notation of the scripts ("3 . b2 . / . 5 . X / ..."); a
// notation that does not parse fails the test that wrote it.

#include <gtest/gtest.h>

#include <string>

#include "board/BoardNotation.h"
#include "rules/BoardModel.h"

namespace vantor::testing {

inline BoardModel boardOf(const std::string& notation) {
    BoardModel board;
    EXPECT_EQ(parseBoard(notation, board), "") << notation;
    return board;
}

}  // namespace vantor::testing
