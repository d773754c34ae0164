// How a move shows on the magic bar, the obstacle gauges and the merge notes.

#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace vantor {

// The mana a spawn has given (the rules count it): MagicOn writes the text, the bars and their
// colour.
void GameManager::manaStep() {
    MagicOn();
    if (mana.mp == kMaxMana) show("mpfull", true);
}

// The obstacle gauges: each countdown as a fraction of the moves it restarts from.
void GameManager::DiconCool() {
    for (ObstacleKind kind : kObstacleKinds) {
        if (GameObject* gauge = object("Dicongage" + std::to_string(indexOf(kind)))) {
            if (auto* image = gauge->getComponent<Image>()) {
                image->fillAmount = static_cast<float>(obstacles.countdownOf(kind)) /
                                    static_cast<float>(ruleOf(kind).resetMoves);
            }
        }
    }
}

void GameManager::DoremiCancel() {
    for (GameObject* note : doremi) {
        if (note) note->setActive(false);
    }
}

void GameManager::DoreMi() {
    int level = scoring.chainrune;
    if (level < 1 || level > 10) return;
    DoremiCancel();
    // Nine notes: level 10 repeats the note of level 9.
    int note = level == 10 ? 8 : level - 1;
    if (note < static_cast<int>(doremi.size()) && doremi[note]) doremi[note]->setActive(true);
    scoring.chainrune = 0;
}

}  // namespace vantor
