// The guided first game's steps, counted in moves by the board (the rows are TutorialSteps).

#include <string>

#include "app/DataController.h"
#include "board/GameManager.h"
#include "board/TutorialSteps.h"
#include "engine/Binder.h"
#include "engine/Engine.h"

namespace vantor {
namespace {

std::string numberedName(const char* family, int n) {
    return family + std::to_string(n);
}

}  // namespace

void GameManager::Tutorial() {
    GameData& data = DataController::Instance().gameData();
    if (data.tutorial != 1) return;
    auto row = tutorial::rowFor(tuto, tmove, scoring.clearrune);
    if (!row) return;
    tuto = row->newTuto;
    if (row->resetTmove) tmove = 0;
    switch (row->demo) {
        case tutorial::Demo::Xblock:
            XblockGame();
            break;
        case tutorial::Demo::Black:
            BlackGame();
            break;
        case tutorial::Demo::Bind:
            BindRune();
            break;
        case tutorial::Demo::Cloud:
            CloudGame();
            break;
        case tutorial::Demo::Obstruction:
            // The count of the last scan: a full board has no cell for the stone.
            if (board.k != 0) BanghaeGame();
            break;
        case tutorial::Demo::None:
            break;
    }
    if (row->page >= 0) showTutorialPage(row->page);
    if (row->magicHighlight >= 0) show(numberedName("tutoMagic", row->magicHighlight), true);
    if (row->hideIcons) {
        for (int i = 0; i < 5; ++i)
            show(numberedName("dicon", i), false);
    }
    if (row->forcedClear) forcedClear();
}

void GameManager::showTutorialPage(int page) {
    if (page > 0) show(numberedName("tutorialPanel", page - 1), false);
    show("tutorialUI", true);
    animate("tutorialUI", "tutorial");
    show(numberedName("tutorialPanel", page), true);
}

void GameManager::forcedClear() {
    auto cell = tutorial::forcedClearCell(board.cells, gameRandom());
    if (cell) {
        board.x = cell->x;
        board.y = cell->y;
        if (GameObject* rune = placeCell(cell->x, cell->y, Cell::rune(tutorial::kClearRune)))
            engine().playAnimation(*rune, "Combine");
    }
    scoring.score = tutorial::kClearScore;
    mode.levelclearrune = tutorial::kClearRune;
    scoring.clearrune = tutorial::kClearRune;
    writeScore();
    ClearChk();
    DataController::Instance().gameData().tutorial = 0;
}

void GameManager::TutoMagicUI() {
    bool any = false;
    for (int i = 0; i < tutorial::kMagicHighlights; ++i) {
        if (GameObject* highlight = object(numberedName("tutoMagic", i)))
            any = any || highlight->activeSelf();
    }
    if (any) show("tutoMagicUI", true);
}

void GameManager::describeTutorial(Binder& b) {
    b.handler("Tutorial", [this] { Tutorial(); });
    b.handler("TutoMagicUI", [this] { TutoMagicUI(); });
    b.field("tuto", tuto);
    b.field("tmove", tmove);
}

}  // namespace vantor
