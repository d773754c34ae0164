// The end of a game: the goal check, the game-set panel (whose animation asks for the result),
// the clear sequence with its bonus, and the result panel: goal picture, stars, score or time,
// new-record marks, or the picture of what ended a failed game.

#include <optional>
#include <string>

#include "app/DataController.h"
#include "app/LocalizedText.h"
#include "board/BestScores.h"
#include "board/GameManager.h"
#include "board/MissionUIManager.h"
#include "engine/Engine.h"
#include "engine/SceneHelpers.h"
#include "engine/Widgets.h"
#include "rules/MissionCodes.h"

namespace vantor {
namespace {

// The failure pictures FailPanel0 ... FailPanel5, one for each way a game is lost.
enum FailPicture { OutOfMoves, OutOfTime, Stuck, Bound, Obstacles, Failed };

constexpr int kStarScores[3][3] = {{3000, 4500, 6000}, {6000, 9000, 12000}, {12000, 18000, 24000}};

}  // namespace

void GameManager::ClearChk() {
    // The rules judge the goal on the state as it stands (a rune or a score set outside a move
    // counts too); a clear ends the game there, with its bonus.
    state = rules::judgeGoal(state).state;
    ScoreChk();
    if (scoring.clearrune < mode.levelclearrune) return;
    if (!mode.gameset) {
        show("ClearFX", true);
        if (GameObject* fx = object("ClearFX")) {
            if (auto* burst = fx->getComponent<ParticleEffect>()) burst->play();
        }
        playSound("sfx_clear");
    }
    showGameSet();
    board.stop = true;
    board.pause = true;
}

void GameManager::endInRules() {
    if (state.over) return;
    state = rules::endGame(state, static_cast<rules::EndCause>(failPicture())).state;
}

void GameManager::showGameSet() {
    if (mode.gameset) return;  // shown once; its animation asks for the result once
    mode.gameset = true;
    endInRules();
    // No move is taken after the game is decided, also while the panel comes up.
    board.stop = true;
    bool clear = scoring.clearrune >= mode.levelclearrune;
    setText("GameSetTxt", clear ? localizedText("game_clear", "Clear!")
                                : localizedText("game_over", "Game Over"));
    show("GameSetUI", true);
    animate("GameSetUI", "GameSet");
}

void GameManager::GameResult() {
    if (mode.resultDecided) return;
    mode.resultDecided = true;
    if (scoring.clearrune >= mode.levelclearrune) {
        GameClear();
    } else {
        gameover();
    }
}

void GameManager::GameClear() {
    engine().invoke(*this, "BounsRune", 0.5);
    engine().invoke(*this, "BounsScore", 0.6);
    engine().invoke(*this, "ScoreChk", 1.0);
    engine().invoke(*this, "gameover", 2.5);
}

void GameManager::gameover() {
    endInRules();
    finishRecording();
    board.stop = true;
    board.pause = true;
    if (mode.resultShown) return;
    mode.resultShown = true;
    mode.timeAttackRunning = false;
    const GameData& data = DataController::Instance().gameData();
    bool timeAttack = data.mission == MissionCode::kTimeAttack;
    int select = data.scoreselect >= 1 && data.scoreselect <= 3 ? data.scoreselect : 1;

    // Stars are lit one after the other by their animations, each with its sound.
    auto lightStar = [&](int star) {
        std::string name = "Scorestar" + std::to_string(star);
        show(name, true);
        animate(name, "resultstar" + std::to_string(star));
    };
    auto showGoal = [&](int level) {
        for (int goal = 8; goal <= 10; ++goal) {
            show("resultRune" + std::to_string(goal), goal == level);
        }
    };
    if (timeAttack) {
        if (scoring.clearrune == 10) {
            showGoal(10);
            for (int star = 1; star <= 3; ++star)
                lightStar(star);
        }
    } else {
        if (scoring.clearrune == 7 + select) showGoal(7 + select);
        for (int star = 1; star <= 3 && scoring.score >= kStarScores[select - 1][star - 1];
             ++star) {
            lightStar(star);
        }
    }

    // Only a clear records a best; a failure shows the best to beat all the same.
    std::optional<int> best;
    if (BestScores::current) best = BestScores::current->bestScore();
    const std::string bestWord = localizedText("game_best", "BEST");
    if (scoring.clearrune >= mode.levelclearrune) {
        bool record = false;
        if (timeAttack) {
            // The best time counts down from 10:00 when there is none yet.
            show("Result_Time", true);
            if (best && mode.TimeAttack <= *best) {
                show("NewHighScore2", true);
                record = true;
            }
        } else {
            show("Result_Score", true);
            // Time attack keeps no score record, so only the other modes mark a new best score.
            if (best && scoring.score >= *best) {
                show("NewHighScore", true);
                record = true;
            }
            setText("ResultBestTxt",
                    best ? bestWord + " " + std::to_string(std::max(*best, scoring.score)) : "");
        }
        show("BounsScoreLine", true);
        if (record) playSound("sfx_newrecord");
        show("ClearFXUI", true);
        animate("ClearFXUI", "spin");
        show("ClearUI", true);
        ScoreChk();
        ScoreSave();
    } else {
        show("FailPanel" + std::to_string(failPicture()), true);  // before `over` is set below
        titleFailure(mode.gamemode == 0 && !timeAttack);
        show("FailUI", true);
        show("Result_Score", true);
        setText("ResultBestTxt",
                best && *best > 0 && !timeAttack ? bestWord + " " + std::to_string(*best) : "");
        show("BounsScoreLine", false);  // a failure earns no clear bonus
        writeScore();
        playSound("sfx_fail");
    }
    if (MissionUIManager::instance) MissionUIManager::instance->closeBanner();
    show("ResultUI", true);
    animate("ResultUI", "resultin");
    board.over = 1;  // the game has ended, however it ended
}

// A free game has no limit to lose against and most of them end below the goal rune: that end
// is titled as the end of a game, on a calm banner, not as a defeat.
void GameManager::titleFailure(bool freeGame) const {
    if (GameObject* title = object("FailTitle")) {
        if (auto* label = title->getComponent<LocalizedText>()) {
            label->key = freeGame ? "result_gameover" : "result_failed";
            label->ReloadText();
        }
    }
    if (GameObject* banner = object("FailUI")) {
        if (auto* image = banner->getComponent<Image>()) {
            image->color =
                freeGame ? Color{0.72f, 0.7f, 1.0f, 1.0f} : Color{1.0f, 0.604f, 0.604f, 1.0f};
        }
    }
}

// What ended a failed game: the rules' cause once they have ended it, else read from the board
// as it stands.
int GameManager::failPicture() const {
    if (state.outcome == rules::Outcome::Failed) return static_cast<int>(state.cause);
    if (mode.gamemode == 2 && state.timeLeftMs < 1000) return OutOfTime;
    if (mode.TimeAttack >= 600) return OutOfTime;
    if (mode.gamemode == 1 && mode.moveCounter <= 0) return OutOfMoves;
    const BoardModel& cells = board.cells;
    bool bound = cells.countWhere([](const Cell& c) { return c.isRune() && c.bound; }) > 0;
    bool obstacle = cells.count(CellKind::Obstruction) + cells.count(CellKind::Xblock) > 0;
    if (board.over == 1) return obstacle ? Obstacles : Stuck;  // no move was left
    if (bound) return Bound;  // two bound runes met, or the bind found no free rune
    return Failed;
}

}  // namespace vantor
