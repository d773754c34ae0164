/*
 * Turns the player record's current selection into the banner's texts, marks and pictures, then
 * steps the player through the panels that lead to play. The choices come from the pure functions
 * of vantor::banner, and the code here applies them by showing or hiding scene objects by name. On
 * start the banner is filled once; after that GameUI, StartTip and StartGame each close one stage
 * and open the next. The tip setting lives in the player record, where 0 means tips are shown.
 */
#include "board/MissionUIManager.h"

#include <cstdio>
#include <string>

#include "app/DataController.h"
#include "board/BestScores.h"
#include "board/GameManager.h"
#include "board/MissionBanner.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneHelpers.h"

namespace vantor {

MissionUIManager* MissionUIManager::instance = nullptr;

namespace {

const char* const kMarks[] = {"Practice", "Move", "Time", "Rank", "Mission"};

}  // namespace

void MissionUIManager::awake() {
    instance = this;
}

void MissionUIManager::onDestroy() {
    // A later manager may already have taken the pointer in its own awake, so only the current
    // holder clears it.
    if (instance == this) instance = nullptr;
}

void MissionUIManager::start() {
    showObject(engine(), "tipChk", DataController::Instance().gameData().gametip == 0);
    ShowUI();
    TutorialUI();
}

void MissionUIManager::ShowUI() {
    const GameData& data = DataController::Instance().gameData();
    banner::Selection selection{data.mission, data.level, data.scoreselect,
                                engine().prefs().getInt("Lang", 0) != 0, data.tutorial == 1};
    const banner::Banner b = banner::bannerFor(selection);
    Engine& e = engine();
    // An empty text leaves whatever the scene's label already holds.
    if (!b.stageTxt.empty()) setObjectText(e, "stageTxt", b.stageTxt);
    if (!b.levelTxt.empty()) {
        setObjectText(e, "Level", b.levelTxt);
        setObjectText(e, "Level2", b.levelTxt);
    }
    // A mode's level line is its title again ("Tutorial" under "Tutorial"): the banner shows
    // it once.
    showObject(e, "Level", b.levelTxt != b.stageTxt);
    for (const char* mark : kMarks)
        showObject(e, mark, b.mark == mark);
    // Campaign mission 3 shows M3title alone; a missionTitle of 0 matches no n and hides all
    // seven.
    for (int n = 1; n <= 7; ++n) {
        char title[16];
        std::snprintf(title, sizeof title, "M%dtitle", n);
        showObject(e, title, n == b.missionTitle);
    }
    // Both sets follow the score selection: scoreselect 2 gives picture 10, so Rune10 and rune10
    // show and the others hide.
    for (int picture = 9; picture <= 11; ++picture) {
        showObject(e, "Rune" + std::to_string(picture), picture == b.goalPicture);
        showObject(e, "rune" + std::to_string(picture), picture == b.smallGoalPicture);
    }
}

void MissionUIManager::TutorialUI() {
    Log::info("튜도리얼확인");
    const GameData& data = DataController::Instance().gameData();
    Random& random = engine().random();
    // The language is passed as false because the choice of picture never reads it.
    const banner::Selection selection{data.mission, data.level, data.scoreselect, false,
                                      data.tutorial == 1};
    // For missions 2 to 6 each call draws again, from 10 up to 16 as the end 17 is excluded, so a
    // repeated call can change the tip.
    shownPicture = banner::explanationPicture(
        selection, [&random](int from, int to) { return random.range(from, to); });
    // A shownPicture of -1 matches no index, which hides every picture.
    for (int i = 0; i < banner::kExplanationPictures; ++i)
        showObject(engine(), "tutorial" + std::to_string(i), i == shownPicture);
}

void MissionUIManager::TutorialUIOff() {
    for (int i = 0; i < banner::kExplanationPictures; ++i)
        showObject(engine(), "tutorial" + std::to_string(i), false);
}

int MissionUIManager::practiceScore() const {
    // The score records' copy when the scene has them, else the player record's.
    if (BestScores::current) return BestScores::current->practiceBest();
    return DataController::Instance().gameData().practicescore;
}

void MissionUIManager::GameUI() {
    showObject(engine(), "MissionUI", false);
    // Only the first-game question is asked here, so the tip setting is passed as a plain 0;
    // StartTip reads the real one.
    if (banner::afterBanner(practiceScore(), 0) != banner::StartStep::FirstGameExplanation) {
        StartTip();
        return;
    }
    if (GameManager::instance) GameManager::instance->board.pause = true;
    showObject(engine(), "gameUI", true);
}

void MissionUIManager::StartTip() {
    showObject(engine(), "gameUI", false);
    const int gametip = DataController::Instance().gameData().gametip;
    if (banner::afterFirstGame(gametip) == banner::StartStep::StartPanel) {
        showObject(engine(), "StartUI", true);
        showObject(engine(), "tipChk", false);
    } else {
        showObject(engine(), "tipUI", true);
        showObject(engine(), "tipChk", true);
    }
}

// Saved at once, but panels already open stay as they are: the setting is next read when StartTip
// runs.
void MissionUIManager::TipOn() {
    DataController::Instance().gameData().gametip = 0;
    showObject(engine(), "tipChk", true);
    DataController::Instance().SaveGameData();
}

void MissionUIManager::TipOff() {
    DataController::Instance().gameData().gametip = 1;
    showObject(engine(), "tipChk", false);
    DataController::Instance().SaveGameData();
}

void MissionUIManager::closeBanner() {
    for (const char* panel : {"MissionUI", "gameUI", "tipUI", "StartUI"})
        showObject(engine(), panel, false);
    TutorialUIOff();
}

void MissionUIManager::StartGame() {
    closeBanner();
    // Without a board the panels still close and no clock starts.
    if (GameManager::instance) GameManager::instance->startTimer();
}

void MissionUIManager::describe(Binder& b) {
    b.handler("ShowUI", [this] { ShowUI(); });
    b.handler("TutorialUI", [this] { TutorialUI(); });
    b.handler("TutorialUIOff", [this] { TutorialUIOff(); });
    b.handler("GameUI", [this] { GameUI(); });
    b.handler("StartTip", [this] { StartTip(); });
    b.handler("TipOn", [this] { TipOn(); });
    b.handler("TipOff", [this] { TipOff(); });
    b.handler("StartGame", [this] { StartGame(); });
    b.field("shownPicture", shownPicture);
}

}  // namespace vantor
