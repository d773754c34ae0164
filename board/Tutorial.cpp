// The guided first game as the board shows it: the rules (rules/Tutorial.h) count the moves
// and choose the row; this file puts up its pages, highlights and demonstrations.

#include <string>

#include "app/DataController.h"
#include "board/GameManager.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "rules/Tutorial.h"

namespace vantor {
namespace {

std::string numberedName(const char* family, int n) {
    return family + std::to_string(n);
}

}  // namespace

// The tutorial step on the state as it stands (a move runs it among the steps after it).
void GameManager::Tutorial() {
    std::vector<rules::GameEvent> events;
    rules::tutorialStep(state, gameRandom(), events);
    presentTutorial(events);
    for (const rules::GameEvent& e : events) {
        if (e.kind == rules::EventKind::GoalReached) ClearChk();
    }
}

void GameManager::presentTutorial(const std::vector<rules::GameEvent>& events) {
    for (const rules::GameEvent& e : events) {
        switch (e.kind) {
            case rules::EventKind::TutorialDemo:
                demonstrate(e);
                break;
            case rules::EventKind::TutorialPage:
                showTutorialPage(e.value);
                break;
            case rules::EventKind::TutorialHighlight:
                show(numberedName("tutoMagic", e.value), true);
                break;
            case rules::EventKind::TutorialIconsHidden:
                for (int i = 0; i < 5; ++i)
                    show(numberedName("dicon", i), false);
                break;
            case rules::EventKind::TutorialCleared:
                forcedClear(e);
                break;
            case rules::EventKind::TutorialPageClosed:
                if (e.level != 0) show("tutoMagicUI", true);
                break;
            default:
                // What a demonstration's obstacle rule did (black, the clouds, a waiting bind).
                showObstacleEvent(e);
                break;
        }
    }
}

// The rules have run the obstacle's own rule; the X-block and the obstruction rune show at
// once, with the page (black, the clouds and the bind show by their own events).
void GameManager::demonstrate(const rules::GameEvent& demo) {
    if (demo.level == 0) return;
    const bool xblock = kObstacleKinds[demo.value] == ObstacleKind::Xblock;
    scanCells();
    if (xblock) {
        showXblockPlaced(demo.to);
    } else {
        showObstructionPlaced(demo.to);
    }
    checkFullAfterPlacement(!xblock);
}

// Opening page 3 hides tutorialPanel2 and shows tutorialPanel3. Page 0 has no predecessor to hide.
void GameManager::showTutorialPage(int page) {
    if (page > 0) show(numberedName("tutorialPanel", page - 1), false);
    show("tutorialUI", true);
    animate("tutorialUI", "tutorial");
    show(numberedName("tutorialPanel", page), true);
}

// The rules have placed the rune and set the score, the goal and the clear; this shows them.
void GameManager::forcedClear(const rules::GameEvent& cleared) {
    if (cleared.to.x >= 0) {
        board.x = cleared.to.x;
        board.y = cleared.to.y;
        if (GameObject* rune = placeCell(cleared.to.x, cleared.to.y, Cell::rune(cleared.level)))
            engine().playAnimation(*rune, "Combine");
    }
    writeScore();
    ClearChk();
    DataController::Instance().gameData().tutorial = 0;
}

void GameManager::TutoMagicUI() {
    // The page's own control has hidden it. Closing it is an input of the game at the clock's
    // time; the rules say whether a highlight waits under it.
    rules::Step step = playRecorded(state, {rules::InputKind::ClosePage, state.nowMs});
    state = step.state;
    presentTutorial(step.events);
}

void GameManager::describeTutorial(Binder& b) {
    b.handler("Tutorial", [this] { Tutorial(); });
    b.handler("TutoMagicUI", [this] { TutoMagicUI(); });
    b.field("tuto", tutorial.tuto);
    b.field("tmove", tutorial.tmove);
}

}  // namespace vantor
