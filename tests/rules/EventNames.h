/*
 * Turns an event kind into a short fixed name, so that a test can compare a whole run of events as
 * one line of text. The names are string literals, which live as long as the program, so a caller
 * may keep the pointer and never frees it. The switch has no default label on purpose of use: a
 * compiler that warns about unhandled enumerators can then point at a kind that has no case here.
 */
#pragma once
// The event kinds by name, for the tests' one-line accounts of what a step told.

#include "rules/GameEvent.h"

namespace vantor::rules {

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
        case EventKind::CloudsCleared:
            return "CloudsCleared";
        case EventKind::RuneSummoned:
            return "RuneSummoned";
        case EventKind::BindCured:
            return "BindCured";
        case EventKind::DarkCured:
            return "DarkCured";
    }
    // Reached for a kind without a case above. It keeps the function from running off its end
    // without a value, and the question mark shows up in the compared text.
    return "?";
}

}  // namespace vantor::rules
