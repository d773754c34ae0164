// Merge scoring, the best-rune display, combos, score goals and the clear bonus.

#include <cmath>
#include <string>

#include "app/DataController.h"
#include "board/BestScores.h"
#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace vantor {
namespace {

const Color kWhite{1, 1, 1, 1};
const Color kYellow{1, 0.92f, 0.016f, 1};
const Color kGreen{0, 1, 0, 1};
const Color kRed{1, 0, 0, 1};
const Color kFullBar{0.039215688f, 0.9607843f, 0.37254903f, 1};

struct StarBand {
    int maximum, star1, star2, star3;
};
constexpr StarBand kBands[] = {
    {6000, 3000, 4500, 6000}, {12000, 6000, 9000, 12000}, {24000, 12000, 18000, 24000}};

const StarBand& bandFor(int scoreselect) {
    return kBands[scoreselect >= 1 && scoreselect <= 3 ? scoreselect - 1 : 0];
}

Color comboColor(int count) {
    if (count >= 100) return kRed;
    if (count >= 60) return kGreen;
    if (count >= 31) return kYellow;
    return kWhite;
}

}  // namespace

void GameManager::findScoreDisplay() {
    auto textOf = [&](const char* name) -> Text* {
        GameObject* o = object(name);
        return o ? o->getComponentInChildren<Text>() : nullptr;
    };
    scoreDisplay.score = textOf("ScoreTxt");
    scoreDisplay.finalScore = textOf("FinalScoreText");
    scoreDisplay.high = textOf("HighScoreTxt");
    scoreDisplay.bar = object("ScoreBar");
    for (int star = 0; star < 3; ++star)
        scoreDisplay.stars[star] = object("scorestar" + std::to_string(star + 1));
}

void GameManager::writeScore() {
    std::string shown = std::to_string(scoring.score);
    if (scoreDisplay.score) scoreDisplay.score->text = shown;
    if (scoreDisplay.finalScore) scoreDisplay.finalScore->text = std::move(shown);
}

void GameManager::scoreLevel(int level) {
    scoring.score += mergePoints(level);
    if (level == 4) AddMoveTime();
    writeScore();
    if (level == 0) {
        ClearChk();
        return;
    }
    if (scoring.clearrune == level - 1) {
        scoring.clearrune = level;
        ShowRune();
        scoring.rg = level;
    }
    if (level == 4) movegame();
    ClearChk();
    if (level <= 10 && scoring.chainrune < level) scoring.chainrune = level;
    DoreMi();
}

void GameManager::bscoreLevel(int level) {
    scoring.score += mergePoints(level);
    scoring.bscore += mergePoints(level);
}

void GameManager::ShowRune() {
    int c = scoring.clearrune;
    if (scoring.rg != c - 1 || c < 1 || c > 11 || static_cast<int>(runeG.size()) <= c) return;
    auto setShown = [&](int level, bool shown) {
        if (runeG[level]) runeG[level]->setActive(shown);
    };
    if (c <= 7) {
        for (int i = 0; i < c; ++i)
            setShown(i, false);
    } else {
        setShown(c - 1, false);
    }
    setShown(c, true);
}

void GameManager::AddMoveTime() {
    if (mode.gamemode == 1 && mode.moveCounter >= 0) {
        mode.moveCounter += 6;
        setText("moveCounterTxt", std::to_string(mode.moveCounter));
        animate("Addmove5_FX", "PopIn");
        show("Addmove5_FX", true);
    } else if (mode.gamemode == 2 && mode.timechk >= 0) {
        mode.timeCost += 3.0f;
        animate("Addtime3_FX", "PopIn");
        show("Addtime3_FX", true);
    }
}

void GameManager::comboTimer() {
    scoring.cTime += engine().deltaTime();
    if (scoring.cTime <= kComboSeconds && board.combocheck >= 1) {
        scoring.cTime = 0;
        board.combocheck = 0;
        scoring.comboCount += 1;
        setText("ComboTxt", std::to_string(scoring.comboCount));
        scoring.bestcomboCount = scoring.comboCount;
        if (scoring.comboCount >= 10) {
            show("ComboUI", true);
            animate("ComboUI", "PopIn");
        }
    } else if (scoring.cTime > kComboSeconds) {
        scoring.cTime = 0;
        scoring.comboCount = 0;
        setText("ComboTxt", "0");
        show("ComboUI", false);
    }
}

void GameManager::ComboScore() {
    auto textOf = [&](const std::string& name) -> Text* {
        GameObject* o = object(name);
        return o ? o->getComponentInChildren<Text>() : nullptr;
    };
    // A celebration over a picker or a question would cover what the player is choosing: it
    // waits (the combo is kept) until that closes.
    if (scoring.bestcomboCount >= 10 && scoring.comboCount == 0 && !choiceOpen()) {
        int b = scoring.bestcomboCount;
        if (Text* best = textOf("BestComboTxt")) best->color = comboColor(b);
        if (b >= 100) {
            show("Mavelous", true);
            show("Good", false);
            show("Excellent", false);
            animate("Mavelous", "sfx3");
        } else if (b >= 60) {
            show("Excellent", true);
            show("Good", false);
            animate("Excellent", "sfx2");
        } else if (b >= 31) {
            show("Good", true);
            animate("Good", "sfx1");
        }
        if (b >= 31) {
            std::string bonus = std::to_string(b);  // the bonus in points: ten per combo step
            setText("PlusComboScoreTxt", std::string("+").append(bonus).append("0"));
            scoring.score += 10 * b;
            writeScore();
            setText("BestComboTxt", std::to_string(b));
            show("BestComboUI", true);
            animate("BestComboUI", "PopIn");
            ClearChk();
        }
        scoring.bestcomboCount = 0;
        engine().invoke(*this, "ComboScoreOff", 2.0);
    }
    if (Text* combo = textOf("ComboTxt")) combo->color = comboColor(scoring.comboCount);
}

void GameManager::ComboScoreOff() {
    GameObject* best = object("BestComboTxt");
    Text* text = best ? best->getComponentInChildren<Text>() : nullptr;
    try {
        scoring.bc = text ? std::stoi(text->text) : 0;
    } catch (...) {
        scoring.bc = 0;  // the label always holds a number; a damaged one counts as none
    }
    if (BestScores* bests = BestScores::current) {
        if (scoring.bc >= bests->bestCombo()) bests->keepCombo();
    }
    show("BestComboUI", false);
    show("Good", false);
    show("Excellent", false);
    show("Mavelous", false);
}

void GameManager::ScoreChk() {
    if (BestScores* bests = BestScores::current) {
        if (scoring.score >= bests->bestScore() && scoreDisplay.high)
            scoreDisplay.high->text = std::to_string(scoring.score);
    }
    writeScore();
    Scorestar();
}

void GameManager::Scorestar() {
    GameObject* bar = scoreDisplay.bar;
    if (bar) {
        if (auto* slider = bar->getComponent<Slider>())
            slider->value = static_cast<float>(scoring.score);
    }
    const StarBand& band = bandFor(DataController::Instance().gameData().scoreselect);
    auto light = [&](int n) {
        GameObject* star = scoreDisplay.stars[n - 1];
        if (star && !star->activeSelf()) {
            star->setActive(true);
            engine().playAnimation(*star, "PopIn");
        }
    };
    if (scoring.score >= band.star1) {
        light(1);
        if (scoring.score >= band.star2) {
            light(2);
            if (scoring.score >= band.star3) {
                light(3);
                if (bar) {
                    if (auto* slider = bar->getComponent<Slider>()) slider->fillColor = kFullBar;
                }
                if (GameObject* fill = object("scorebarFill")) {
                    if (auto* image = fill->getComponent<Image>()) image->color = kFullBar;
                }
            }
        }
    }
}

void GameManager::BounsRune() {
    for (GameObject* label : engine().findWithTag("runelv")) {
        if (auto* text = label->getComponent<Text>()) text->color = {1, 1, 1, 0};
        if (auto* image = label->getComponent<Image>()) image->color = {1, 1, 1, 0};
    }
    // Each free rune pays its bonus through its "gameclear" event.
    for (CellPos p : board.cells.freeRunes()) {
        if (GameObject* rune = board.Square[p.x][p.y]) engine().playAnimation(*rune, "gameclear");
    }
}

void GameManager::BounsScore() {
    if (mode.gamemode == 0) {
        setText("BounsScoreTxt", std::to_string(scoring.bscore));
        return;
    }
    if (mode.gamemode == 1) {
        scoring.bounsscore = mode.moveCounter;
    } else {
        scoring.bounsscore = static_cast<int>(std::lround(mode.timeCost));
    }
    scoring.score += 10 * scoring.bounsscore;
    setText("BounsScoreTxt", std::to_string(scoring.bscore + 10 * scoring.bounsscore));
}

}  // namespace vantor
