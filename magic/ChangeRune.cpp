/*
 * Turns presses on the swap's picker into casts for GameManager, and draws what comes back. The
 * choice itself is not kept here: whether the picker is open is read from GameManager's waiting
 * cast, and the handlers for a source and a target do nothing unless it is. Each of them clears
 * the marks before passing its cells to playCast, while the show methods only change panels,
 * marks, effects and the clock. Scene objects and handlers are matched by names built from cell
 * coordinates, so both sides must spell them alike.
 */
#include "magic/ChangeRune.h"

#include <cstdio>

#include "board/GameManager.h"
#include "engine/Binder.h"
#include "engine/SceneHelpers.h"
#include "rules/BoardSpells.h"
#include "rules/Casts.h"

namespace vantor {

ChangeRune* ChangeRune::instance = nullptr;

namespace {

constexpr int kSwapSkill = static_cast<int>(rules::Skill::Swap);

// Joins stem, x, y and tail: "From", {3, 2} and "ToUI" give From32ToUI. The digits have no
// separator, so a name is unambiguous only while coordinates stay below 10.
std::string cellName(const char* stem, CellPos p, const char* tail = "") {
    char name[32];
    std::snprintf(name, sizeof name, "%s%d%d%s", stem, p.x, p.y, tail);
    return name;
}

}  // namespace

void ChangeRune::onDestroy() {
    // Another instance may have awoken since and taken the pointer; that one must stay registered.
    if (instance == this) instance = nullptr;
}

void ChangeRune::playFx(const char* name, bool on) {
    GameObject* fx = sceneObject(engine(), name);
    if (!fx) return;
    if (auto* particles = fx->getComponent<ParticleEffect>()) {
        if (on) {
            particles->play();
        } else {
            particles->pause();
        }
    }
}

// True also guarantees that GameManager exists, which is why the callers below use its instance
// without a check of their own.
bool ChangeRune::open() const {
    return GameManager::instance &&
           GameManager::instance->mana.casts.waiting == static_cast<int>(rules::Skill::Swap);
}

void ChangeRune::ChangeMagic() {
    if (GameManager::instance)
        GameManager::instance->castMagic(static_cast<int>(rules::Skill::Swap));
}

void ChangeRune::showOpened() {
    playFx("selectFX", true);
    animateObject(engine(), "BoardFrame", "boardB");
    playObjectSound(engine(), "sfx_magic2ready");
    // The clock held here is let go by showClosed(true), so an opened picker has to end there.
    if (GameManager::instance) GameManager::instance->holdClockForMagic();
    showObject(engine(), "FromtoUI", true);
    selectrune();
}

void ChangeRune::selectrune() {
    if (!GameManager::instance) return;
    const BoardModel& board = GameManager::instance->board.cells;
    for (CellPos p : board.freeRunes())
        showObject(engine(), cellName("select", p), true);
}

void ChangeRune::Select(CellPos source) {
    playFx("selectFX", true);
    playObjectSound(engine(), "sfx_magic2choice");
    if (!GameManager::instance) return;
    for (CellPos n : rules::swapTargets(GameManager::instance->board.cells, source))
        showObject(engine(), cellName("select", n), true);
}

// The first step's marks lie on all free runes, so they go before Select marks this source's
// targets; otherwise runes out of reach would still look selectable.
void ChangeRune::fromSource(CellPos source) {
    if (!open()) return;
    selectOff();
    Select(source);
    GameManager::instance->playCast(kSwapSkill, rules::CastTarget::at(source));
}

void ChangeRune::showSource(CellPos source) {
    showObject(engine(), "FromtoUI", false);
    showObject(engine(), cellName("From", source, "ToUI"), true);
}

void ChangeRune::fromSourceTo(CellPos source, CellPos target) {
    if (!open()) return;
    selectOff();
    GameManager::instance->playCast(kSwapSkill, rules::CastTarget::swap(source, target));
}

// Each cell is drawn from the board as it stands after the swap, so the order of a and b does not
// matter and neither rune has to be saved first.
void ChangeRune::showSwap(CellPos a, CellPos b, const BoardModel& after) {
    GameManager* game = GameManager::instance;
    if (!game) return;
    // Both runes are made again in their new cells, free and with their levels and looks.
    for (CellPos p : {a, b}) {
        const Cell& cell = after.at(p);
        game->showPlaced(game->placeCell(p.x, p.y, cell), cell, "Spawn");
        playFx(cellName("fx", p).c_str(), true);
    }
}

void ChangeRune::useMagic() {
    playFx("selectFX", false);
    playObjectSound(engine(), "sfx_magic2end");
}

void ChangeRune::selectOff() {
    playFx("selectFX", false);
    for (int x = 0; x < BoardModel::kSize; ++x) {
        for (int y = 0; y < BoardModel::kSize; ++y)
            showObject(engine(), cellName("select", {x, y}), false);
    }
}

void ChangeRune::closeUI() {
    GameManager* game = GameManager::instance;
    if (open()) {
        // The cancel is played as a recorded input at the game's current time, so the rules close
        // their waiting cast too; hiding the panels alone would leave open() true and useMagic
        // refusing further taps.
        game->showCast(game->playRecorded(game->castingState(),
                                          {rules::InputKind::CancelCast, game->state.nowMs}),
                       kSwapSkill);
        return;
    }
    // With no swap waiting there is only the view to tidy, and the clock is left as it is.
    showClosed(false);
}

void ChangeRune::showClosed(bool releaseClock) {
    selectOff();
    showObject(engine(), "FromtoUI", false);
    // The chosen source is not known here, so the second step's panel is hidden for every cell.
    for (int x = 0; x < BoardModel::kSize; ++x) {
        for (int y = 0; y < BoardModel::kSize; ++y)
            showObject(engine(), cellName("From", {x, y}, "ToUI"), false);
    }
    if (releaseClock && GameManager::instance) GameManager::instance->releaseClockAfterMagic();
    animateObject(engine(), "BoardFrame", "boardA");
}

void ChangeRune::describe(Binder& b) {
    b.handler("ChangeMagic", [this] { ChangeMagic(); });
    b.handler("selectrune", [this] { selectrune(); });
    b.handler("useMagic", [this] { useMagic(); });
    b.handler("selectOff", [this] { selectOff(); });
    b.handler("closeUI", [this] { closeUI(); });
    for (int x = 0; x < BoardModel::kSize; ++x) {
        for (int y = 0; y < BoardModel::kSize; ++y) {
            CellPos source{x, y};
            b.handler(cellName("From", source, "To"), [this, source] { fromSource(source); });
            b.handler(cellName("Select", source), [this, source] { Select(source); });
            for (CellPos target : rules::neighboursOf(source)) {
                // Source {0, 0} and target {0, 1} give From00To01. Only neighbouring pairs get a
                // handler, and the cells are captured by value because they end with the loop.
                std::string name = cellName("From", source, "To") + cellName("", target);
                b.handler(name, [this, source, target] { fromSourceTo(source, target); });
            }
        }
    }
}

void registerChangeRune(Engine& engine) {
    engine.registerComponent("ChangeRune",
                             [](const nlohmann::json&) { return std::make_unique<ChangeRune>(); });
}

}  // namespace vantor
