/*
 * Gives the rules' tests two helpers: one that turns an event kind into text, and one that builds
 * a game whose board is known cell by cell. A test calls playing() first, then changes fields of
 * the returned state by hand, and then feeds it to the rules. The state comes back by value, so
 * nothing is shared between two games built here.
 */
#pragma once
// What the tests of the rules share: the events' names, and a game in play on a given board.

#include <gtest/gtest.h>

#include <string>

#include "engine/Random.h"
#include "rules/BoardText.h"
#include "rules/GameState.h"

namespace vantor::rules {

// The expected texts in the tests are built from these names, so changing a returned literal
// breaks the comparisons that contain it, even though the rules are unchanged.
inline const char* nameOf(EventKind kind) {
    switch (kind) {
        case EventKind::Slide:
            return "Slide";
        case EventKind::Merge:
            return "Merge";
        case EventKind::CantMove:
            return "CantMove";
        case EventKind::Spawn:
            return "Spawn";
        case EventKind::BestRune:
            return "BestRune";
        case EventKind::LimitAdded:
            return "LimitAdded";
        case EventKind::ObstacleOn:
            return "ObstacleOn";
        case EventKind::ManaChanged:
            return "ManaChanged";
        case EventKind::MovesChanged:
            return "MovesChanged";
        case EventKind::ComboCounted:
            return "ComboCounted";
        case EventKind::ComboEnded:
            return "ComboEnded";
        case EventKind::GoalReached:
            return "GoalReached";
        case EventKind::BoardFull:
            return "BoardFull";
        case EventKind::ClearBonus:
            return "ClearBonus";
        case EventKind::GameOver:
            return "GameOver";
        case EventKind::TutorialPage:
            return "TutorialPage";
        case EventKind::TutorialHighlight:
            return "TutorialHighlight";
        case EventKind::TutorialDemo:
            return "TutorialDemo";
        case EventKind::TutorialIconsHidden:
            return "TutorialIconsHidden";
        case EventKind::TutorialCleared:
            return "TutorialCleared";
        case EventKind::TutorialPageClosed:
            return "TutorialPageClosed";
        case EventKind::HelpOffered:
            return "HelpOffered";
        case EventKind::HelpTaken:
            return "HelpTaken";
        case EventKind::HelpUsed:
            return "HelpUsed";
        // The obstacles.
        case EventKind::ObstacleCountdown:
            // Several obstacle names are shorter than their enumerators: ObstacleCountdown reads
            // "Countdown", RuneBound reads "Bound". A test must expect the short form.
            return "Countdown";
        case EventKind::ObstacleFired:
            return "Fired";
        case EventKind::RuneDarkened:
            return "Darkened";
        case EventKind::BoardDarkened:
            return "BoardDarkened";
        case EventKind::CloudsMoved:
            return "CloudsMoved";
        case EventKind::CloudsCleared:
            return "CloudsCleared";
        case EventKind::ObstaclePlaced:
            return "Placed";
        case EventKind::BindWaits:
            return "BindWaits";
        case EventKind::RuneBound:
            return "Bound";
        case EventKind::RuneFreed:
            return "Freed";
        case EventKind::DarknessLifted:
            return "DarknessLifted";
        case EventKind::ObstructionRemoved:
            return "ObstructionRemoved";
        case EventKind::XblockChecked:
            return "XblockChecked";
        case EventKind::ObstructionScored:
            return "ObstructionScored";
        case EventKind::CastRefused:
            return "CastRefused";
        case EventKind::PickerOpened:
            return "PickerOpened";
        case EventKind::SwapSourceChosen:
            return "SwapSourceChosen";
        case EventKind::PickerClosed:
            return "PickerClosed";
        case EventKind::SkillCast:
            return "SkillCast";
        case EventKind::RuneShuffled:
            return "RuneShuffled";
        case EventKind::RunesSwapped:
            return "RunesSwapped";
        case EventKind::CellCleared:
            return "CellCleared";
        case EventKind::RuneSummoned:
            return "RuneSummoned";
    }
    return "?";
}

// A game of `selection` in play on `board`, its clocks running from time 0.
inline GameState playing(Selection selection, const std::string& board) {
    // A fixed seed makes start() draw the same way in each call, so a fixture does not vary from
    // run to run.
    Random random(1);
    // The game has to be started before the board is parsed: start() places two drawn runes, and
    // the text then takes their place.
    GameState s = start(selection, random).state;
    // EXPECT_EQ reports a mismatch and lets the test go on. ASSERT_EQ could not stand here,
    // because it returns without a value and this function returns a GameState.
    EXPECT_EQ(parseBoard(board, s.board), "");
    // With the clocks standing, a ranked selection would refuse its moves. The flag is set
    // directly, not through setPaused(), so no input time is involved.
    s.paused = false;
    return s;
}

}  // namespace vantor::rules
