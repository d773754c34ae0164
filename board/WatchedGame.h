#pragma once
// A ranked game to watch, handed from the ranking panel to the board: the panel fetches the
// stored replay, leaves it here and opens the Game scene, whose viewer (board/ReplayViewer)
// takes it and plays it instead of a game of the player's.

#include <optional>
#include <string>

#include "rules/Replay.h"

namespace vantor {

struct WatchedGame {
    rules::Replay replay;
    std::string playerName;  // as the ranking row shows it
};

// The game handed over and not yet taken; taking it empties the slot.
inline std::optional<WatchedGame>& watchedGameSlot() {
    static std::optional<WatchedGame> slot;
    return slot;
}

}  // namespace vantor
