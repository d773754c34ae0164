// The time-attack clock as it shows: the whole seconds of play up to 10:00, counted by the rules
// on the game clock (standing still while the game is paused); the rules end the game at 10:00.
// It shows from the board start until the result panel is up.

#include <algorithm>
#include <string>

#include "board/ClockText.h"
#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace vantor {

namespace {

constexpr int kTimeAttackSeconds = 600;

}  // namespace

void GameManager::startTimeAttackClock() {
    mode.TimeAttack = 0;
    mode.timeAttackRunning = true;
    setText("TimeAttackTxt", clockText(0, 0));
    setText("ResultTimeAttackTxt", clockText(0, 0));
}

void GameManager::showTimeAttackClock() {
    const int seconds = std::min(state.playedMs / 1000, kTimeAttackSeconds);
    if (seconds == mode.TimeAttack) return;
    mode.TimeAttack = seconds;
    std::string text = clockText((seconds / 60) % 60, seconds % 60);
    setText("TimeAttackTxt", text);
    setText("ResultTimeAttackTxt", text);
    if (GameObject* bar = object("TimeAttackBar")) {
        if (auto* slider = bar->getComponent<Slider>()) {
            slider->maxValue = kTimeAttackSeconds;
            slider->value = static_cast<float>(seconds);
        }
    }
}

}  // namespace vantor
