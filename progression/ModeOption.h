#pragma once
// The command line's --mode: starts a game of any mode without the menu, by writing the
// selection through the same handlers as the menu's buttons.

#include <string>

namespace vantor {

// The values --mode accepts, for the usage text.
extern const char* const kModeOptionValues;

// Writes the selection named by `value` (move, time, timeattack, practice, tutorial, vantor,
// campaign:M:L) into the player record. false, with `error` set, for an unknown value.
bool applyModeOption(const std::string& value, std::string& error);

}  // namespace vantor
