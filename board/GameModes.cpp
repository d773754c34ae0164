// The mode of a game: which rules the selection codes of the player record give the board
// (limit, goal rune, background, the time-attack clock), the start of play, the restart and
// the hand-offs to the score records. The rules (rules::GameState) hold the limits and judge
// them; ModeLimits.cpp, TimeAttackClock.cpp and GameEnd.cpp show them and the end of a game.

#include <cstdio>
#include <string>

#include "app/DataController.h"
#include "board/BestScores.h"
#include "board/BoardServices.h"
#include "board/GameManager.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/SceneHelpers.h"
#include "engine/Widgets.h"
#include "rules/MissionCodes.h"
#include "rules/ModeRules.h"

namespace vantor {
namespace {

constexpr int kBackgrounds = 8;

}  // namespace

void GameManager::GameSelection() {
    const GameData& data = DataController::Instance().gameData();
    mode.random = engine().random().range(0, kBackgrounds);
    rules::ModeRule rule = rules::modeRuleFor(data.mission, data.level);
    mode.gamemode = rule.gamemode;
    int background = rule.background < 0 ? mode.random : rule.background;
    for (int i = 0; i < kBackgrounds; ++i)
        show("BgImage" + std::to_string(i), i == background);
}

void GameManager::modeStartSteps() {
    // The limits and the goal are the rules' (rules::newGame, when the board woke).
    const GameData& data = DataController::Instance().gameData();
    if (data.mission == MissionCode::kTimeAttack) {
        show("TimeAttackUI", true);
        startTimeAttackClock();
    }
    show("ADDFX", mode.gamemode != 0);
    if (mode.gamemode != 0) animate("ADDFX", "Pulse");
    if (mode.gamemode == 1) {
        show("MoveUI", true);
        show("Addmove5_FX", true);
        setText("moveCounterTxt", std::to_string(mode.moveCounter));
    }
    if (mode.gamemode == 2) {
        show("TimeUI", true);
        show("Addtime3_FX", true);
        setText("timeCostTxt", std::to_string(state.timeLeftMs / 1000));
    }
    // Every mode shows its goal rune, a campaign level too: the mission picture has a place
    // of its own beside it in the limits row.
    {
        show("GoalUI", true);
        if (GameObject* goal = object("GoalRune")) {
            char sprite[16];
            std::snprintf(sprite, sizeof sprite, "rune%02d", mode.levelclearrune);
            if (auto* image = goal->getComponent<Image>()) image->sprite = sprite;
        }
        setText("GoalRuneLv", std::to_string(mode.levelclearrune));
    }
    // Play starts once both start runes are down (they come 2 s after the board starts).
    engine().invoke(*this, "beginPlayAfterStartRunes", 2.0 + Engine::kFrameSeconds);
}

void GameManager::beginPlayAfterStartRunes() {
    // The mission banner, where the scene has one, starts play when the player closes it.
    if (!object("MissionUI")) startTimer();
}

void GameManager::startTimer() {
    // A game that has ended keeps its clocks stopped, whoever asks (the pause menu closing).
    if (board.stop || state.over) return;
    board.pause = false;
}

void GameManager::stopTimer() {
    board.pause = true;
}

void GameManager::holdClockForMagic() {
    if (!clockHeldForMagic_) {
        clockPausedBeforeMagic_ = board.pause;
        clockHeldForMagic_ = true;
    }
    board.pause = true;
}

void GameManager::releaseClockAfterMagic() {
    // A picker opened while the clocks stood (the mission banner, the start panel) leaves them
    // standing; only the hold a skill took is given back.
    bool resume = !clockHeldForMagic_ || !clockPausedBeforeMagic_;
    clockHeldForMagic_ = false;
    if (resume) startTimer();
}

// A new game of the same selection. The ruby manager takes its energy and reloads the board;
// a build without the economy has nothing to take, so the board reloads at once.
void GameManager::startNewGame() {
    if (GameStarter::current) {
        GameStarter::current->GameStart();
    } else {
        engine().loadScene("Game");
    }
}

void GameManager::RestartGame() {
    if (DataController::Instance().gameData().mission == MissionCode::kPractice) {
        startNewGame();  // practice and tutorial restart free
        return;
    }
    show("RestartUI", true);
    animate("RestartUI", "restart");
}

void GameManager::ScoreSave() {
    if (BestScores::current) BestScores::current->keepResult();
}
void GameManager::ScoreLoad() {
    if (BestScores::current) BestScores::current->reloadBests();
}

void GameManager::TestTA() {
    scoring.clearrune = 10;
    scoring.score = 12000;
    ClearChk();
}

void GameManager::GameClearTest() {
    scoring.clearrune = 10;
    scoring.score = 21000;
    ClearChk();
}

void GameManager::GameFailTest() {
    scoring.clearrune = 1;
    gameover();
}

void GameManager::describeModes(Binder& b) {
    b.handler("GameSelection", [this] { GameSelection(); });
    b.handler("timegame", [this] { timegame(); });
    b.handler("movegame", [this] { movegame(); });
    b.handler("MoveOver", [this] { MoveOver(); });
    b.handler("GameRule2", [this] { GameRule2(); });
    b.handler("BounsGame", [this] { BounsGame(); });
    b.handler("GameResult", [this] { GameResult(); });
    b.handler("GameClear", [this] { GameClear(); });
    b.handler("startTimer", [this] { startTimer(); });
    b.handler("stopTimer", [this] { stopTimer(); });
    b.handler("RestartGame", [this] { RestartGame(); });
    b.handler("ScoreSave", [this] { ScoreSave(); });
    b.handler("ScoreLoad", [this] { ScoreLoad(); });
    b.handler("TestTA", [this] { TestTA(); });
    b.handler("GameClearTest", [this] { GameClearTest(); });
    b.handler("GameFailTest", [this] { GameFailTest(); });
    b.handler("beginPlayAfterStartRunes", [this] { beginPlayAfterStartRunes(); });
    // The result panel's controls and the stars' lighting.
    b.handler("restartPaid", [this] {
        show("RestartUI", false);
        startNewGame();
    });
    b.handler("restartCancel", [this] { show("RestartUI", false); });
    b.handler("resultStarSound", [this] { playSound("sfx_star"); });
    b.handler("fadeLimitReward", [this] {
        for (const char* fx : {"Addmove5_FX", "Addtime3_FX"})
            animate(fx, "rewardout");
    });

    b.field("random", mode.random);
    b.field("levelclearrune", mode.levelclearrune);
    b.field("bgchk", mode.bgchk);
    b.field("gameset", mode.gameset);
}

}  // namespace vantor
