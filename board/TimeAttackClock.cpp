// The time-attack clock: counts the seconds of play up to 10:00, one tick a second, standing
// still while the game is paused; at 10:00 the game ends. It runs from the board start until
// the result panel is up.

#include <string>

#include "board/ClockText.h"
#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/Widgets.h"

namespace vantor {

namespace {

constexpr int kTimeAttackSeconds = 600;

Routine runClock(GameManager& game) {
    do {
        co_await WaitSeconds{1.0};
    } while (game.timeAttackTick());
}

}  // namespace

void GameManager::startTimeAttackClock() {
    mode.TimeAttack = 0;
    mode.timeAttackRunning = true;
    setText("TimeAttackTxt", clockText(0, 0));
    setText("ResultTimeAttackTxt", clockText(0, 0));
    engine().startRoutine(*this, runClock(*this));
}

bool GameManager::timeAttackTick() {
    if (!mode.timeAttackRunning) return false;
    if (board.pause) return true;
    mode.TimeAttack += 1;
    std::string text = clockText((mode.TimeAttack / 60) % 60, mode.TimeAttack % 60);
    setText("TimeAttackTxt", text);
    setText("ResultTimeAttackTxt", text);
    if (GameObject* bar = object("TimeAttackBar")) {
        if (auto* slider = bar->getComponent<Slider>()) {
            slider->maxValue = kTimeAttackSeconds;
            slider->value = static_cast<float>(mode.TimeAttack);
        }
    }
    if (mode.TimeAttack >= kTimeAttackSeconds) {
        board.pause = true;
        GameResult();
    }
    return true;
}

}  // namespace vantor
