// The eight skills acting on the board: each changes the board model through GameManager's
// placements and removals (so the cells' objects follow), plays its look and sound, and pays.

#include <string>

#include "app/DataController.h"
#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "magic/BoardSpells.h"
#include "magic/CastRules.h"
#include "magic/ChangeRune.h"

namespace vantor {
namespace {

constexpr double kShufflePutBack = 0.02;
constexpr double kCureBlockDelay = 0.2;
constexpr double kDeleteStuckCheck = 0.2;
constexpr double kXblockCheckDelay = 0.3;
constexpr double kFinalRuneRefill = 0.7;
constexpr int kClearedObstructionCountdown = 32;  // twice the normal 16
constexpr int kClearedCloudCountdown = 50;        // twice the normal 25
constexpr int kCuredBindCountdown = 50;
constexpr int kCuredBlackCountdown = 40;
constexpr int kMoreMoves = 50;
constexpr int kMoreSeconds = 30;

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
    if (magic::refusedByFullBoard(n, board.cells)) {
        animate("FullRuneUI", "full");
        show("FullRuneUI", true);
        playSound("sfx_warning");
        return;
    }
    switch (static_cast<magic::Skill>(n)) {
        case magic::Skill::Shuffle: {
            animate("skillFX1", "skill1_FX");
            playSound("sfx_shuffle");
            // The free runes leave the board now and come back a frame later, on the cells the
            // shuffle draws now.
            const magic::ShuffleResult shuffle = magic::shuffleFreeRunes(board.cells, gameRandom());
            for (const magic::RuneMove& move : shuffle.moves) {
                mana.shuffled.emplace_back(board.cells.at(move.from), move.to);
                removeCell(move.from.x, move.from.y);
            }
            engine().invoke(
                *this, "skill1a", [this] { skill1a(); }, kShufflePutBack);
            payForCast(1, true);
            return;
        }
        case magic::Skill::Swap:
            if (ChangeRune::instance) ChangeRune::instance->ChangeMagic();
            return;
        case magic::Skill::Clear: {
            if (obstacles.smokecount != 1 && board.cells.count(CellKind::Obstruction) == 0) {
                show("Magic3ErrorUI", true);
                animate("Magic3ErrorUI", "magic3 error");
                return;
            }
            animate("BoardFrame", "xblock1");
            show("skillFX3", true);
            animate("skillFX3", "skill3_FX");
            playSound("sfx_clear");
            for (CellPos p : magic::obstructionCells(board.cells))
                removeCell(p.x, p.y);
            obstacles.banghaecount = 0;
            show("CloudFx0", false);
            show("CloudFx1", false);
            obstacles.smokecount = 0;
            if (obstacles.banghaegame == 1) obstacles.banghaeM = kClearedObstructionCountdown;
            if (obstacles.cloudgame == 1) obstacles.cloudM = kClearedCloudCountdown;
            show("MagicFocus2", false);
            Move();
            showFreedBoard();
            payForCast(3, true);
            return;
        }
        case magic::Skill::Delete:
            animate("BoardFrame", "boardB");
            playSound("sfx_magic4ready");
            holdClockForMagic();
            for (GameObject* fx : engine().findWithTag("fx6"))
                playParticles(fx, true);
            show("DelruneUI", true);
            if (mana.mp == kMaxMana) animate("Mpfx", "mpfx");
            mana.deleteArmed = true;
            return;
        case magic::Skill::Summon:
            magic5rune();
            return;
        case magic::Skill::Cure:
            if (!magic::anythingToCure(board.cells)) {
                show("Magic6ErrorUI", true);
                animate("Magic6ErrorUI", "magic6error");
                return;
            }
            animate("BoardFrame", "cure");
            CureBind();
            engine().invoke(
                *this, "CureBlock", [this] { CureBlock(); }, kCureBlockDelay);
            if (obstacles.bindgame == 1) obstacles.bindM = kCuredBindCountdown;
            if (obstacles.blackgame == 1) obstacles.blackM = kCuredBlackCountdown;
            payForCast(6, true);
            return;
        case magic::Skill::MoreMoves:
            if (mode.moveCounter <= 0) return;  // not a move-limited game: nothing at all
            show("skillFX7", true);
            animate("skillFX7", "skill7_FX");
            mode.moveCounter += kMoreMoves;
            setText("moveCounterTxt", std::to_string(mode.moveCounter));
            movegame();
            payForCast(7, true);
            return;
        case magic::Skill::MoreTime:
            if (mode.timechk <= 0) return;  // not a time-limited game
            show("skillFX8", true);
            animate("skillFX8", "skill8_FX");
            // The bar's maximum stays: the added time shows as a bar that overflows.
            addSeconds(kMoreSeconds);
            payForCast(8, true);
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
    magic::Summon summon = magic::drawSummon(board.cells, gameRandom());
    board.x = summon.cell.x;
    board.y = summon.cell.y;
    if (GameObject* rune = placeCell(summon.cell.x, summon.cell.y, Cell::rune(summon.level))) {
        engine().playAnimation(*rune, "Combine");
        engine().playAnimation(*rune, "fx5");
    }
    playSound("sfx_summon");
    Move();
    payForCast(5, true);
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
}

void GameManager::Del(int x, int y) {
    if (!mana.deleteArmed) return;
    mana.deleteArmed = false;
    animate("BoardFrame", "boardA");
    for (GameObject* fx : engine().findWithTag("fx6"))
        playParticles(fx, false);
    show("DelruneUI", false);
    if (magic::deletable(board.cells, {x, y})) {
        show("CantMagic", false);
        if (GameObject* fx = object("skillFX4")) {
            fx->setPosition(cellPosition(x, y));
            playParticles(fx, true);
        }
        playSound("sfx_skill4");
        removeCell(x, y);
        Magic4Use();
    } else {
        show("CantMagic", true);
        animate("CantMagic", "CantSkill");
    }
    releaseClockAfterMagic();
    engine().invoke(
        *this, "XblockChk", [this] { XblockChk(); }, kXblockCheckDelay);
}

void GameManager::Magic4Use() {
    engine().invoke(
        *this, "Move", [this] { Move(); }, kDeleteStuckCheck);
    showFreedBoard();
    // The deletion was the help video's reward: nothing to pay.
    if (spendHelpDeletion()) return;
    payForCast(4, false);
}

void GameManager::DelOff() {
    if (!mana.deleteArmed) return;
    mana.deleteArmed = false;
    for (GameObject* fx : engine().findWithTag("fx6"))
        playParticles(fx, false);
    show("DelruneUI", false);
    animate("BoardFrame", "boardA");
    releaseClockAfterMagic();
    // Turning down the video's free deletion uses it up; the stuck check decides what is left.
    if (spendHelpDeletion()) Move();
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
