// The eight skills on the board: the rules decide and change the game (rules/Casts.h); this
// shows each event with GameManager's placements and removals (so the cells' objects follow),
// the skill's look and sound, and the payment.

#include <string>

#include "app/DataController.h"
#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "magic/ChangeRune.h"
#include "magic/MagicItems.h"
#include "rules/Casts.h"

namespace vantor {
namespace {

constexpr double kShufflePutBack = 0.02;
constexpr double kCureBlockDelay = 0.2;
constexpr double kDeleteStuckCheck = 0.2;
constexpr double kXblockCheckDelay = 0.3;
constexpr double kFinalRuneRefill = 0.7;

void playParticles(GameObject* o, bool on) {
    if (!o) return;
    if (auto* particles = o->getComponent<ParticleEffect>()) {
        if (on) {
            particles->play();
        } else {
            particles->stop();
        }
    }
}

}  // namespace

void GameManager::castMagic(int n) {
    rules::Step step = playRecorded(
        castingState(), rules::ReplayInput::cast(n, rules::CastTarget::none(), state.nowMs));
    // The swap's picker opens only while an item of it is held.
    const bool opens =
        !step.events.empty() && step.events[0].kind == rules::EventKind::PickerOpened;
    if (n == static_cast<int>(rules::Skill::Swap) && opens && magic::MagicItems::held(n) < 1) {
        show("CantMagic", true);
        animate("CantMagic", "CantSkill");
        return;
    }
    showCast(step, n);
}

bool GameManager::playCast(int n, const rules::CastTarget& target) {
    return showCast(playRecorded(castingState(), rules::ReplayInput::cast(n, target, state.nowMs)),
                    n);
}

// A refused cast shows the notice of its reason; the others pass silently as before (a game
// that has ended, a picker already open, a limit the game does not have).
void GameManager::showRefusal(rules::CastRefusal why) {
    switch (why) {
        case rules::CastRefusal::BoardFull:
            animate("FullRuneUI", "full");
            show("FullRuneUI", true);
            playSound("sfx_warning");
            return;
        case rules::CastRefusal::NothingToClear:
            show("Magic3ErrorUI", true);
            animate("Magic3ErrorUI", "magic3 error");
            return;
        case rules::CastRefusal::NothingToCure:
            show("Magic6ErrorUI", true);
            animate("Magic6ErrorUI", "magic6error");
            return;
        case rules::CastRefusal::ShortOfMana:
        case rules::CastRefusal::EmptyCell:
        case rules::CastRefusal::NotASource:
        case rules::CastRefusal::NotATarget:
            show("CantMagic", true);
            animate("CantMagic", "CantSkill");
            return;
        default:
            return;
    }
}

// The look of a skill as it acts, before its effect is shown.
void GameManager::showSkillLook(int n) {
    switch (static_cast<rules::Skill>(n)) {
        case rules::Skill::Shuffle:
            animate("skillFX1", "skill1_FX");
            playSound("sfx_shuffle");
            return;
        case rules::Skill::Clear:
            animate("BoardFrame", "xblock1");
            show("skillFX3", true);
            animate("skillFX3", "skill3_FX");
            playSound("sfx_clear");
            return;
        case rules::Skill::Delete:
            show("CantMagic", false);
            return;
        case rules::Skill::Summon:
            playSound("sfx_summon");
            return;
        case rules::Skill::Cure:
            animate("BoardFrame", "cure");
            return;
        case rules::Skill::MoreMoves:
            show("skillFX7", true);
            animate("skillFX7", "skill7_FX");
            return;
        case rules::Skill::MoreTime:
            show("skillFX8", true);
            animate("skillFX8", "skill8_FX");
            return;
        case rules::Skill::Swap:
            return;
    }
}

void GameManager::showDeletePicker(bool open) {
    for (GameObject* fx : engine().findWithTag("fx6"))
        playParticles(fx, open);
    show("DelruneUI", open);
    // The full board's hint stands where the picker's own line goes: it makes way while the
    // picker is open and comes back when it closes on a board still full.
    show("MagicFocus3", !open && board.cells.emptyCount() == 0);
    if (open) {
        animate("BoardFrame", "boardB");
        playSound("sfx_magic4ready");
        holdClockForMagic();
        if (mana.mp == kMaxMana) animate("Mpfx", "mpfx");
    } else {
        animate("BoardFrame", "boardA");
        releaseClockAfterMagic();
    }
}

bool GameManager::showCast(const rules::Step& step, int n) {
    using rules::EventKind;
    ChangeRune* swap = ChangeRune::instance;
    bool acted = false;
    for (const rules::GameEvent& e : step.events) {
        switch (e.kind) {
            case EventKind::CastRefused:
                showRefusal(static_cast<rules::CastRefusal>(e.value));
                break;
            case EventKind::PickerOpened:
                if (e.level == static_cast<int>(rules::Skill::Delete)) showDeletePicker(true);
                if (e.level == static_cast<int>(rules::Skill::Swap) && swap) swap->showOpened();
                break;
            case EventKind::SwapSourceChosen:
                if (swap) swap->showSource(e.from);
                break;
            case EventKind::PickerClosed:
                if (e.level == static_cast<int>(rules::Skill::Delete)) showDeletePicker(false);
                if (e.level == static_cast<int>(rules::Skill::Swap) && swap) swap->showClosed(true);
                break;
            case EventKind::SkillCast:
                acted = true;
                showSkillLook(n);
                break;
            case EventKind::RuneShuffled:
                // The rune leaves the board now and comes back a frame later (skill1a).
                mana.shuffled.emplace_back(board.cells.at(e.from), e.to);
                removeCell(e.from.x, e.from.y);
                break;
            case EventKind::RunesSwapped:
                if (swap) swap->showSwap(e.from, e.to, step.state.board);
                break;
            case EventKind::CellCleared:
                if (n == static_cast<int>(rules::Skill::Delete)) {
                    if (GameObject* fx = object("skillFX4")) {
                        fx->setPosition(cellPosition(e.to.x, e.to.y));
                        playParticles(fx, true);
                    }
                    playSound("sfx_skill4");
                }
                removeCell(e.to.x, e.to.y);
                break;
            case EventKind::CloudsCleared:
                show("CloudFx0", false);
                show("CloudFx1", false);
                break;
            case EventKind::RuneSummoned:
                board.x = e.to.x;
                board.y = e.to.y;
                if (GameObject* rune = placeCell(e.to.x, e.to.y, Cell::rune(e.level))) {
                    engine().playAnimation(*rune, "Combine");
                    engine().playAnimation(*rune, "fx5");
                }
                break;
            case EventKind::LimitAdded:
                if (n == static_cast<int>(rules::Skill::MoreMoves)) {
                    mode.moveCounter += e.value;
                    setText("moveCounterTxt", std::to_string(mode.moveCounter));
                    movegame();
                } else {
                    // The bar's maximum stays: the added time shows as a bar that overflows.
                    state.timeLeftMs += e.value;
                }
                break;
            case EventKind::ManaChanged:
                if (n == static_cast<int>(rules::Skill::Swap) && swap) swap->useMagic();
                payForCast(n, e.value);
                break;
            default:
                break;
        }
    }
    takeCastState(step.state);
    if (acted) finishCast(n);
    return acted;
}

// What follows a skill's effect on the board: the lifted runes put back, the stuck check and
// the full board's look, the darkness lifted.
void GameManager::finishCast(int n) {
    switch (static_cast<rules::Skill>(n)) {
        case rules::Skill::Shuffle:
            engine().invoke(
                *this, "skill1a", [this] { skill1a(); }, kShufflePutBack);
            return;
        case rules::Skill::Clear:
            show("MagicFocus2", false);
            Move();
            showFreedBoard();
            return;
        case rules::Skill::Delete:
            Magic4Use();
            return;
        case rules::Skill::Summon:
            Move();
            if (scanCells() == 0) {
                if (!board.bgon) {
                    animate("bgblack", "bgon");
                    board.bgon = true;
                }
                if (stuckCheckPairs() == 0 || trappedByObstaclePairs()) board.over = 1;
            } else if (board.bgon) {
                animate("bgblack", "bgoff");
                board.bgon = false;
            }
            return;
        case rules::Skill::Cure:
            // The obstacles' own handlers show the cure: the bound runes free now, the darkness
            // lifting a moment later.
            CureBind();
            engine().invoke(
                *this, "CureBlock", [this] { CureBlock(); }, kCureBlockDelay);
            return;
        default:
            return;
    }
}

void GameManager::skill1a() {
    auto lifted = std::move(mana.shuffled);
    mana.shuffled.clear();
    // Nothing else takes a cell meanwhile: moves and casts wait for the shuffle.
    for (const auto& [cell, to] : lifted)
        showPlaced(placeCell(to.x, to.y, cell), cell, "Spawn");
}

void GameManager::magic5rune() {
    playCast(static_cast<int>(rules::Skill::Summon), rules::CastTarget::none());
}

void GameManager::Del(int x, int y) {
    if (mana.casts.waiting != static_cast<int>(rules::Skill::Delete)) return;
    playCast(static_cast<int>(rules::Skill::Delete), rules::CastTarget::at({x, y}));
    engine().invoke(
        *this, "XblockChk", [this] { XblockChk(); }, kXblockCheckDelay);
}

// The end of a deletion: the stuck check a moment later and the freed board's look.
void GameManager::Magic4Use() {
    engine().invoke(
        *this, "Move", [this] { Move(); }, kDeleteStuckCheck);
    showFreedBoard();
}

void GameManager::DelOff() {
    if (mana.casts.waiting != static_cast<int>(rules::Skill::Delete)) return;
    const int adv = tutorial.adv;
    showCast(playRecorded(castingState(), {rules::InputKind::CancelCast, state.nowMs}),
             static_cast<int>(rules::Skill::Delete));
    // Turning down the video's free deletion uses it up; the stuck check decides what is left.
    if (adv != tutorial.adv) Move();
}

void GameManager::FinalRune() {
    for (int x = 0; x < BoardModel::kSize; ++x) {
        for (int y = 0; y < BoardModel::kSize; ++y) {
            if (board.cells.at(x, y).kind != CellKind::Xblock) removeCell(x, y);
        }
    }
    obstacles.banghaecount = 0;
    show("CloudFx0", false);
    show("CloudFx1", false);
    obstacles.smokecount = 0;
    engine().invoke(*this, "startSpawn", kFinalRuneRefill);
    engine().invoke(*this, "startSpawn", kFinalRuneRefill);
}

// A cast that emptied cells of a full board: the warning look and the help offer go.
void GameManager::showFreedBoard() {
    if (board.cells.emptyCount() == 0) return;
    showHelpOffer();
    show("MagicFocus3", false);
    if (board.bgon) {
        animate("bgblack", "bgoff");
        board.bgon = false;
    }
}

// A rune put back by a skill keeps its look: the darkness replays its shade.
void GameManager::showPlaced(GameObject* rune, const Cell& cell, const char* animation) {
    if (!rune) return;
    engine().playAnimation(*rune, animation);
    if (cell.dark) engine().playAnimation(*rune, "black");
}

void GameManager::hideLevelIfOff(GameObject& rune) {
    if (DataController::Instance().gameData().runelv != 0) return;
    for (GameObject* child : rune.children()) {
        if (child->compareTag("runelv")) engine().playAnimation(*child, "runelv0");
    }
}

}  // namespace vantor
