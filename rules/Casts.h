#pragma once
// The eight skills as pure functions on a game: what each does to the board and the limits,
// the mana it takes, the pickers of the swap and the deletion, and every refusal with its
// reason. The scene asks first whether the player holds an item of the skill (the inventory is
// the player's, not the game's), then casts here and shows the events.
//
// A cast is an input of the game like a move: a replay records each call of cast() with its
// skill, its cells (none, one or two) and its time, and each cancelCast() with its time. Only
// the shuffle and the summon draw from the generator.

#include <array>

#include "rules/GameState.h"
#include "rules/SkillTable.h"

namespace vantor::rules {

// The cells a cast names: none (a skill without a target, or the opening of a picker), one (the
// deletion's cell, the swap's source) or two (the swap's source and target).
struct CastTarget {
    int count = 0;
    std::array<CellPos, 2> cells{};

    static CastTarget none() { return {}; }
    static CastTarget at(CellPos cell) { return {1, {cell, CellPos{}}}; }
    static CastTarget swap(CellPos from, CellPos to) { return {2, {from, to}}; }
    bool operator==(const CastTarget&) const = default;
};

// Why a cast did nothing. A refused cast takes no mana; a refused choice closes its picker.
enum class CastRefusal {
    None,
    UnknownSkill,    // not a skill of 1 to 8
    GameOver,        // the game has ended
    Busy,            // a picker waits (for another skill, or already for this one)
    BadTarget,       // a cell off the board, or more cells than the skill takes
    BoardFull,       // shuffle, swap and summon need an empty cell
    NothingToClear,  // skill 3: no obstruction rune and no cloud
    NothingToCure,   // skill 6: no bound or darkened rune (or, at the tap: no bind or black game)
    NoLimit,         // skill 7 without a move limit, skill 8 without a time limit
    ShortOfMana,     // the mana is below the skill's cost
    EmptyCell,       // the deletion's cell holds nothing
    NotASource,      // the swap's source is no free rune beside another free rune
    NotATarget,      // the swap's target is no free rune beside the chosen source
};

// The check a tap on a ready control makes before the items are looked at: skill 3 needs an
// obstruction rune placed or a cloud, skill 6 a game with bind or black obstacles, skills 7 and 8 a
// game with a limit.
CastRefusal tapCheck(const GameState& state, int skill);

// Whether a skill's control is lit, as far as the game decides: a game with a limit for 7 and
// 8, then the mana for its cost.
enum class Readiness { Ready, NoLimit, ShortOfMana };
Readiness readiness(const GameState& state, int skill);

// Skill `skill` at `atMs` (the clocks run up to it first). Skills 2 and 4 without a cell open
// their picker, which stops the clocks until it closes; the swap then takes its source and its
// target (or both at once), the deletion its cell. Each skill checks what it needs (an empty
// cell for 1, 2 and 5, something to clear or cure for 3 and 6, the limit for 7 and 8, the
// mana) and pays its cost once it has acted; the guided tutorial pays nothing, and neither does
// the help video's deletion (rules/Tutorial.h: watched, its deletion waits), which needs no
// mana and is used up by the deletion. The summon that fills the board can end the game.
Step cast(const GameState& state, int skill, CastTarget target, int atMs, Random& random);

// The open picker closes without a choice; nothing is paid. The help video's deletion turned
// down this way is used up.
Step cancelCast(const GameState& state, int atMs);

}  // namespace vantor::rules
