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
    // A scoreselect outside 1 to 3 falls back to the first band, so the index is always valid.
    return kBands[scoreselect >= 1 && scoreselect <= 3 ? scoreselect - 1 : 0];
}

// Tested from the highest down, with the same limits, 31, 60 and 100, at which ComboScore() awards
// its grades.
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

int GameManager::shownScore() const {
    // The rules pay the clear bonus with the clear; it shows once BounsScore has put it up.
    return bonusShown_ ? state.score : state.score - state.bonus;
}

void GameManager::writeScore() {
    std::string shown = std::to_string(shownScore());
    if (scoreDisplay.score) scoreDisplay.score->text = shown;
    if (scoreDisplay.finalScore) scoreDisplay.finalScore->text = std::move(shown);
}

// A merge into `level` made by hand (scoreNN): the rules count it as a move's merge would.
void GameManager::scoreLevel(int level) {
    rules::Step step = rules::scoreMergeInto(state, level);
    state = step.state;
    writeScore();
    if (level >= 1 && level <= 10 && scoring.chainrune < level) scoring.chainrune = level;
    for (const rules::GameEvent& e : step.events) {
        if (e.kind == rules::EventKind::LimitAdded) showLimitAdded();
        if (e.kind == rules::EventKind::BestRune) showBestRune(e.level);
        if (e.kind == rules::EventKind::GoalReached) ClearChk();
    }
    ScoreChk();
    if (level >= 1) DoreMi();
}

// The runes' bonus at a clear, one rune's "gameclear" event at a time: the rules have paid it
// with the clear; this adds it up for BounsScoreTxt.
void GameManager::bscoreLevel(int level) {
    scoring.bscore += mergePoints(level);
}

void GameManager::ShowRune() {
    showBestRune(scoring.clearrune);
}

void GameManager::showBestRune(int c) {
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
    scoring.rg = c;
}

void GameManager::AddMoveTime() {
    showLimitAdded();
}

void GameManager::showLimitAdded() {
    if (mode.gamemode == 1) {
        setText("moveCounterTxt", std::to_string(mode.moveCounter));
        animate("Addmove5_FX", "PopIn");
        show("Addmove5_FX", true);
        movegame();
    } else if (mode.gamemode == 2) {
        animate("Addtime3_FX", "PopIn");
        show("Addtime3_FX", true);
    }
}

// A merging move has counted into the running combo (the rules count it at the move).
void GameManager::showCombo(int count) {
    setText("ComboTxt", std::to_string(count));
    scoring.bestcomboCount = count;
    if (count >= 10) {
        show("ComboUI", true);
        animate("ComboUI", "PopIn");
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
            // The rules paid it when the combo's window closed; the score shows it now.
            setText("PlusComboScoreTxt", std::string("+").append(bonus).append("0"));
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
        if (shownScore() >= bests->bestScore() && scoreDisplay.high)
            scoreDisplay.high->text = std::to_string(shownScore());
    }
    writeScore();
    Scorestar();
}

void GameManager::Scorestar() {
    GameObject* bar = scoreDisplay.bar;
    if (bar) {
        if (auto* slider = bar->getComponent<Slider>())
            slider->value = static_cast<float>(shownScore());
    }
    const StarBand& band = bandFor(DataController::Instance().gameData().scoreselect);
    const int score = shownScore();
    auto light = [&](int n) {
        GameObject* star = scoreDisplay.stars[n - 1];
        if (star && !star->activeSelf()) {
            star->setActive(true);
            engine().playAnimation(*star, "PopIn");
        }
    };
    if (score >= band.star1) {
        light(1);
        if (score >= band.star2) {
            light(2);
            if (score >= band.star3) {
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

// The level labels are made transparent first, so they do not show over the clear animation.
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

// The clear bonus as it shows: the runes' part added up by their events, and ten points for
// each move or whole second left (the rules paid both with the clear).
void GameManager::BounsScore() {
    if (mode.gamemode == 0) {
        setText("BounsScoreTxt", std::to_string(scoring.bscore));
        bonusShown_ = true;
        writeScore();
        return;
    }
    if (mode.gamemode == 1) {
        scoring.bounsscore = mode.moveCounter;
    } else {
        scoring.bounsscore = static_cast<int>(std::lround(secondsLeft()));
    }
    setText("BounsScoreTxt", std::to_string(scoring.bscore + 10 * scoring.bounsscore));
    bonusShown_ = true;
    writeScore();
}

}  // namespace vantor
