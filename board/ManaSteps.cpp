// What a move feeds into the magic bar, and the merge notes.

#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace vantor {

void GameManager::manaStep() {
    if (mana.mp < kMaxMana) mana.mp += 1;
    setText("MPTxt", std::to_string(mana.mp));
    if (GameObject* bar = object("MpBar")) {
        if (auto* slider = bar->getComponent<Slider>()) slider->value = static_cast<float>(mana.mp);
    }
    MagicOn();
}

// The skill controls and gauges follow the mana once skills are carried into a game; a board
// without a magic bar has nothing to refresh.
void GameManager::MagicOn() {}
void GameManager::MagicCool() {}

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
