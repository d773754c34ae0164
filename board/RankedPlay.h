#pragma once
// What a game asks of ranked play: the seed of the game about to start, and where the game
// goes when it has ended. The ranked games (progression/RankedGameManager) answer it and set
// `current` while their scene runs; a Game scene without them (tests, benchmarks) has none,
// and its games are played on their local seed and ranked by nobody.

#include <cstdint>
#include <optional>

#include "rules/GameState.h"
#include "rules/Replay.h"

namespace vantor {

class RankedPlay {
public:
    static inline RankedPlay* current = nullptr;

    // Asked once, as the game starts: a game that ranks takes the server's seed when the
    // server has issued its game by then; any other game (or one whose game did not come:
    // offline, refused, slow) is played on `localSeed` and is not ranked.
    virtual std::uint32_t seedFor(const rules::Selection& selection, std::uint32_t localSeed) = 0;
    // The game has ended as `end`; `replay` is what it recorded (nothing when it could not).
    virtual void finished(const std::optional<rules::Replay>& replay,
                          const rules::GameState& end) = 0;

protected:
    ~RankedPlay() = default;
};

}  // namespace vantor
