/*
 * Checks which of the panels shown over the board keeps it from taking swipes. The first test
 * gives boardHolder lists of shown covers and expects the one that holds the board, or nothing
 * when the board is free. The second walks the rule table and checks that it agrees with
 * holdsBoard and has one rule for each cover.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/BoardHold.h"

namespace vantor {
namespace {

TEST(BoardHold, EveryPanelOverTheBoardHoldsItButTheStartBanner) {
    struct Case {
        std::vector<BoardCover> shown;
        std::optional<BoardCover> holder;
    };
    // The last two cases show several covers at once: the start banner yields to a picker listed
    // after it, and the pause panel is named ahead of a confirmation.
    const Case cases[] = {
        {{}, std::nullopt},
        // Before play, swipes work wherever no control is.
        {{BoardCover::StartBanner}, std::nullopt},
        {{BoardCover::Confirmation}, BoardCover::Confirmation},
        {{BoardCover::CastPending}, BoardCover::CastPending},
        {{BoardCover::StrikePicker}, BoardCover::StrikePicker},
        {{BoardCover::SwapSelection}, BoardCover::SwapSelection},
        {{BoardCover::PausePanel}, BoardCover::PausePanel},
        {{BoardCover::QuitQuestion}, BoardCover::QuitQuestion},
        {{BoardCover::RestartQuestion}, BoardCover::RestartQuestion},
        {{BoardCover::ResultPanel}, BoardCover::ResultPanel},
        // A skill cast under the standing banner: the skill's panel holds the board.
        {{BoardCover::StartBanner, BoardCover::StrikePicker}, BoardCover::StrikePicker},
        {{BoardCover::PausePanel, BoardCover::Confirmation}, BoardCover::PausePanel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boardHolder(c.shown), c.holder) << c.shown.size() << " covers";
    }
}

TEST(BoardHold, EachCoverHasOneRuleAndThePanelsTheGameShowsItWith) {
    std::vector<BoardCover> seen;
    for (const BoardCoverRule& rule : boardCoverRules()) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), rule.cover), 0);
        seen.push_back(rule.cover);
        EXPECT_EQ(holdsBoard(rule.cover), rule.holdsBoard);
    }
    // No cover was seen twice, so a matching count means none lacks a rule. The count takes
    // ResultPanel as the last enumerator, numbered from zero; a cover added after it must take its
    // place here.
    EXPECT_EQ(seen.size(), static_cast<size_t>(BoardCover::ResultPanel) + 1);
}

}  // namespace
}  // namespace vantor
