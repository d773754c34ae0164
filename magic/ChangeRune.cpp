/*
 * Runs the rune swap as a chain of named handlers. ChangeMagic opens it and marks the free runes,
 * fromSource holds one rune and marks its free neighbours, and fromSourceTo exchanges the two,
 * pays through useMagic and closes. The open flag and the held source carry the state between
 * these steps, and the handlers for both picks do nothing while the swap is not open. The game
 * clock is held from opening until closeUI, which the refusals after opening also go through.
 */
#include "magic/ChangeRune.h"

#include <cstdio>

#include "app/DataController.h"
#include "board/GameManager.h"
#include "engine/Binder.h"
#include "engine/SceneHelpers.h"
#include "magic/BoardSpells.h"
#include "magic/MagicItems.h"
#include "magic/ManaRules.h"

namespace vantor {

ChangeRune* ChangeRune::instance = nullptr;

namespace {

constexpr int kSwapSkill = static_cast<int>(magic::Skill::Swap);

// Builds the scene name of a cell's object or handler from its coordinates: "From", (1,2) and
// "ToUI" give "From12ToUI".
std::string cellName(const char* stem, CellPos p, const char* tail = "") {
    char name[32];
    std::snprintf(name, sizeof name, "%s%d%d%s", stem, p.x, p.y, tail);
    return name;
}

}  // namespace

void ChangeRune::onDestroy() {
    // Cleared only if it still points here, so destroying an older component does not drop a newer
    // one.
    if (instance == this) instance = nullptr;
}

void ChangeRune::playFx(const char* name, bool on) {
    GameObject* fx = sceneObject(engine(), name);
    if (!fx) return;
    if (auto* particles = fx->getComponent<ParticleEffect>()) {
        if (on) {
            particles->play();
        } else {
            // Pausing keeps the particles already emitted, and a missing object or effect is
            // simply passed over.
            particles->pause();
        }
    }
}

void ChangeRune::refuse() {
    showObject(engine(), "CantMagic", true);
    animateObject(engine(), "CantMagic", "CantSkill");
}

void ChangeRune::ChangeMagic() {
    // The item is checked before anything opens, so this refusal has no panel to close and no
    // clock to release.
    if (magic::MagicItems::held(kSwapSkill) < 1) {
        refuse();
        return;
    }
    open_ = true;
    playFx("selectFX", true);
    animateObject(engine(), "BoardFrame", "boardB");
    playObjectSound(engine(), "sfx_magic2ready");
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
    for (CellPos n : magic::swapTargets(GameManager::instance->board.cells, source))
        showObject(engine(), cellName("select", n), true);
}

void ChangeRune::fromSource(CellPos source) {
    if (!open_ || !GameManager::instance) return;
    // The marks of the first step cover every free rune, so they are cleared before Select marks
    // only the neighbours. Clearing also pauses selectFX, which Select then starts again.
    selectOff();
    Select(source);
    // A free rune with no free neighbour has no possible target, so the whole swap is closed here,
    // unpaid.
    if (!magic::swapSource(GameManager::instance->board.cells, source)) {
        refuse();
        closeUI();
        return;
    }
    held_ = source;
    showObject(engine(), "FromtoUI", false);
    showObject(engine(), cellName("From", source, "ToUI"), true);
}

void ChangeRune::fromSourceTo(CellPos source, CellPos target) {
    if (!open_ || !GameManager::instance) return;
    GameManager& game = *GameManager::instance;
    selectOff();
    // The exchange is tried on a copy, so a refused one leaves the game's own cells as they were.
    BoardModel swapped = game.board.cells;
    // An empty held_ equals no source, so a target handler fired without its own source step is
    // refused.
    if (held_ == source && magic::swapRunes(swapped, source, target)) {
        // Both runes are made again in their new cells, free and with their levels and looks.
        for (CellPos p : {source, target}) {
            const Cell& cell = swapped.at(p);
            game.showPlaced(game.placeCell(p.x, p.y, cell), cell, "Spawn");
            playFx(cellName("fx", p).c_str(), true);
        }
        useMagic();
    } else {
        refuse();
    }
    closeUI();
}

void ChangeRune::useMagic() {
    playFx("selectFX", false);
    playObjectSound(engine(), "sfx_magic2end");
    GameManager* game = GameManager::instance;
    if (!game) return;
    showObject(engine(), "mpfull", false);
    // A tutorial game pays neither item nor mana, but the bar is still refreshed below.
    if (DataController::Instance().gameData().tutorial == 0) {
        magic::MagicItems::useOne(kSwapSkill);
        game->mana.mp = magic::manaAfterCast(game->mana.mp, kSwapSkill, false);
    }
    // Called after the payment, so the displays and ready controls are set from the reduced mana.
    game->MagicOn();
}

void ChangeRune::selectOff() {
    playFx("selectFX", false);
    for (int x = 0; x < BoardModel::kSize; ++x) {
        for (int y = 0; y < BoardModel::kSize; ++y)
            showObject(engine(), cellName("select", {x, y}), false);
    }
}

void ChangeRune::closeUI() {
    selectOff();
    held_.reset();
    showObject(engine(), "FromtoUI", false);
    for (int x = 0; x < BoardModel::kSize; ++x) {
        for (int y = 0; y < BoardModel::kSize; ++y)
            showObject(engine(), cellName("From", {x, y}, "ToUI"), false);
    }
    // The clock is released only if the swap was open, so closing twice releases it once. The test
    // must come before open_ is cleared.
    if (open_ && GameManager::instance) GameManager::instance->releaseClockAfterMagic();
    open_ = false;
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
            // Only real neighbours get a target handler: on the 4 by 4 board that is 4 corners
            // with 2, 8 edge cells with 3 and 4 inner cells with 4, 48 in all.
            for (CellPos target : magic::neighboursOf(source)) {
                // The second cellName has an empty stem and adds just the digits: source (0,0) and
                // target (0,1) give "From00To01".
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
