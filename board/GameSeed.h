#pragma once
// Where a game's seed comes from. Each game owns its generator, seeded once as the board starts;
// only the rules draw from it, so the selection, this seed and the recorded inputs make the
// whole game (GameManager::recorded). A verified game plays on a seed the server issued: the
// component that fetched one sets `current` before the board starts, and the board takes it.
// With none set, the board draws a local seed from the engine's generator (repeatable under
// --seed and in scripts).

#include <cstdint>
#include <optional>

#include "rules/GameState.h"

namespace vantor {

class GameSeed {
public:
    static inline GameSeed* current = nullptr;
    // The seed for a game of `selection` that starts now; none: the board draws a local one.
    virtual std::optional<std::uint32_t> seedFor(const rules::Selection& selection) = 0;

protected:
    ~GameSeed() = default;
};

}  // namespace vantor
