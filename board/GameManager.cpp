/*
 * Runs the life of the board controller: waking, starting, the per-frame loop, teardown and the
 * names it registers with the engine. Waking builds the rules' state from the player's selection;
 * starting looks up the scene's objects, fills the panels and bars and queues the first two spawns
 * by handler name. After that each frame checks the connection and the end of the game, advances
 * the clocks and reads input last. The static pointers set on waking are how other code reaches
 * the running board until it is destroyed.
 */
#include "board/GameManager.h"

#include <cstdio>

#include "app/DataController.h"
#include "app/SoundManager.h"
#include "board/BoardServices.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneHelpers.h"
#include "engine/Widgets.h"
#include "magic/MagicSlotManager.h"
#include "rules/MissionCodes.h"

namespace vantor {

GameManager* GameManager::instance = nullptr;

// Zero-pads the level to two digits, so 3 gives "Rune03" and 11 gives "Rune11".
std::string GameManager::runeTemplate(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "Rune%02d", level);
    return name;
}

GameObject* GameManager::object(const std::string& name) const {
    return sceneObject(engine(), name);
}
void GameManager::show(const std::string& name, bool visible) const {
    showObject(engine(), name, visible);
}
void GameManager::setText(const std::string& name, const std::string& text) const {
    setObjectText(engine(), name, text);
}
void GameManager::playSound(const std::string& name) const {
    playObjectSound(engine(), name);
}
void GameManager::animate(const std::string& name, const std::string& id) const {
    animateObject(engine(), name, id);
}

// Builds the state before anything reads it. GameSelection has to come last, because it writes the
// game mode through a reference into that state, and a later newGame would overwrite it.
void GameManager::awake() {
    instance = this;
    RunningGame::current = this;
    // The game of the record's selection: its limits and goal; the start runes come with the
    // board (startSpawn).
    const GameData& data = DataController::Instance().gameData();
    // Assigned in place: board, scoring, mode and mana hold references to fields of this object,
    // so they see the new game without being rebuilt.
    state = rules::newGame({data.mission, data.level, data.scoreselect, data.tutorial == 1});
    // The recorder's starting point, so that only a later change of the pause counts as a stop or
    // restart.
    recordedPaused_ = state.paused;
    for (int level = 0; level < kRuneLevels; ++level)
        rune[level] = runeTemplate(level);
    // The loop fills slots 0 to 11; the slot after the last rune level belongs to the obstruction.
    rune[12] = kObstructionTemplate;
    GameSelection();
}

void GameManager::start() {
    GameData& data = DataController::Instance().gameData();
    // Emptied first so that an index stays equal to its level or note. An object that is not found
    // still takes up its slot.
    runeG.clear();
    doremi.clear();
    for (int level = 0; level < kRuneLevels; ++level) {
        runeG.push_back(object("runeG" + std::to_string(level)));
    }
    for (int note = 0; note < 9; ++note)
        doremi.push_back(object("doremi" + std::to_string(note)));
    // These lookups come before the spawns queued below, which refresh the magic bar.
    findMagicBar();
    findScoreDisplay();

    // The energy price of a restart: free in practice and tutorial.
    if (data.mission == MissionCode::kPractice) {
        setText("EnergyCountTxt", engine().prefs().getInt("Lang", 0) != 0 ? "무료" : "Free");
    } else {
        setText("EnergyCountTxt", "3");
    }
    if (data.tutorial == 1) {
        show("pauseBtn", false);
        show("RestartBtn", false);
        show("magicUI", false);
    }
    if (MagicSlotManager::instance) MagicSlotManager::instance->MagicChk();
    showObstacleIcons();
    GameObject* loginError = object("ErrorUI");
    // The banner is held back only when a connection status exists and the error panel is already
    // on screen; if either is missing, it shows.
    if (!(ConnectionStatus::current && loginError && loginError->activeInHierarchy())) {
        show("MissionUI", true);
    }
    if (data.runelv == 1) {
        for (GameObject* label : engine().findWithTag("runelv"))
            engine().playAnimation(*label, "Black2");
    }
    if (MissionCode::isCampaign(data.mission))
        show("summon" + std::to_string(data.mission - 1), true);
    // Among other things this queues the start of play for one frame past 2 s, which puts it after
    // the spawns below.
    modeStartSteps();
    // Queued twice because a game opens with two start runes, one for each call.
    engine().invoke(*this, "startSpawn", 2.0);
    engine().invoke(*this, "startSpawn", 2.0);

    setText("MPTxt", std::to_string(mana.mp));
    for (const char* bar : {"MpBar", "MpBarBack"}) {
        if (GameObject* o = object(bar)) {
            if (auto* s = o->getComponent<Slider>()) {
                s->maxValue = kMaxMana;
                s->value = static_cast<float>(mana.mp);
            }
        }
    }
    if (GameObject* o = object("TimeBar")) {
        if (auto* s = o->getComponent<Slider>()) {
            // The range is the time left at this moment, so the bar starts full whatever the limit
            // is.
            s->maxValue = secondsLeft();
            s->value = secondsLeft();
        }
    }
    if (GameObject* o = object("ScoreBar")) {
        if (auto* s = o->getComponent<Slider>()) {
            static const int maxima[] = {6000, 6000, 12000, 24000};
            // A selection outside 1 to 3 falls back to 1, so 0 or 7 gives a bar of 6000 while 3
            // gives 24000. Entry 0 of the table is never read.
            int select = data.scoreselect >= 1 && data.scoreselect <= 3 ? data.scoreselect : 1;
            s->maxValue = static_cast<float>(maxima[select]);
        }
    }
}

void GameManager::update() {
    // Taken before this frame's input is read, so it reflects the move flag as earlier work left
    // it.
    board.mc = board.move ? 1 : 0;
    if (ConnectionStatus::current && ConnectionStatus::current->connectionLost()) {
        if (SoundManager::instance) SoundManager::instance->ErrorSfx();
        show("MissionUI", false);
        show("StartUI", false);
        show("tipUI", false);
        // Sets the rules' own pause flag, and does so ahead of tickClocks, so the clocks already
        // see the stop in this frame.
        board.pause = true;
    }
    // Checked before input, so an end caused by this frame's move shows on the next frame.
    if (board.over == 1) showGameSet();
    refreshReadyControls();  // an item bought in the shop lights its skill at once
    tickClocks();
    if (mode.gamemode == 2) timegame();
    if (mode.timeAttackRunning) showTimeAttackClock();
    readInput();
}

void GameManager::onDestroy() {
    // Cleared only while they still point here; if another board has already woken, its pointers
    // must survive this one's teardown.
    if (instance == this) instance = nullptr;
    if (RunningGame::current == this) RunningGame::current = nullptr;
    rune = {};
    board.Square = {};
    board.CopySquare = {};
    runeG.clear();
    doremi.clear();
    scoreDisplay = {};
    Log::info("메모리갱신");
}

void GameManager::RuneLvOff() {
    if (RuneLevelSwitch::current) RuneLevelSwitch::current->RuneLvOff();
}

void GameManager::describe(Binder& b) {
    // Levels 0 to 11 each get a score handler, but only 1 to 10 get a bscore one: level 11 has
    // "score11" and no "bscore11". The level is captured by value because the handlers run long
    // after the loop has ended.
    for (int level = 0; level < kRuneLevels; ++level) {
        char name[16];
        std::snprintf(name, sizeof name, "score%02d", level);
        b.handler(name, [this, level] { scoreLevel(level); });
        if (level >= 1 && level <= 10) {
            std::snprintf(name, sizeof name, "bscore%02d", level);
            b.handler(name, [this, level] { bscoreLevel(level); });
        }
    }
    b.handler("Spawn", [this] { Spawn(); });
    // Start queues this by its string, so the two spellings must stay the same.
    b.handler("startSpawn", [this] { startSpawn(); });
    b.handler("Move", [this] { Move(); });
    b.handler("RuneLvOff", [this] { RuneLvOff(); });
    b.handler("ShowRune", [this] { ShowRune(); });
    b.handler("AddMoveTime", [this] { AddMoveTime(); });
    b.handler("ComboScore", [this] { ComboScore(); });
    b.handler("ComboScoreOff", [this] { ComboScoreOff(); });
    b.handler("ScoreChk", [this] { ScoreChk(); });
    b.handler("Scorestar", [this] { Scorestar(); });
    b.handler("BounsRune", [this] { BounsRune(); });
    b.handler("BounsScore", [this] { BounsScore(); });
    b.handler("DoreMi", [this] { DoreMi(); });
    b.handler("DoremiCancel", [this] { DoremiCancel(); });
    b.handler("gameover", [this] { gameover(); });
    b.handler("ClearChk", [this] { ClearChk(); });

    b.field("move", board.move);
    b.field("combine", board.combine);
    b.field("mc", board.mc);
    b.field("wait", board.wait);
    b.field("stop", board.stop);
    // A reference into the rules' state, like score, clearrune, gamemode, moveCounter and mp
    // below, and not a separate copy kept by the scene.
    b.field("pause", board.pause);
    b.field("x", board.x);
    b.field("y", board.y);
    b.field("k", board.k);
    b.field("l", board.l);
    b.field("over", board.over);
    b.field("bgon", board.bgon);
    b.field("adv", tutorial.adv);
    b.field("score", scoring.score);
    b.field("clearrune", scoring.clearrune);
    b.field("rg", scoring.rg);
    b.field("chainrune", scoring.chainrune);
    b.field("bestcomboCount", scoring.bestcomboCount);
    b.field("bc", scoring.bc);
    b.field("bscore", scoring.bscore);
    b.field("bounsscore", scoring.bounsscore);
    b.field("gamemode", mode.gamemode);
    b.field("moveCounter", mode.moveCounter);
    b.field("timechk", mode.timechk);
    b.field("mp", mana.mp);
    describeClock(b);
    describeTutorial(b);
    describeModes(b);
    describeObstacles(b);
    describeMagic(b);
}

}  // namespace vantor
