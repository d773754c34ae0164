// The limits of a game: the clock of a time-limited game (every frame), the move counter of a
// move-limited game (after every move), and the low-limit warning both share: the board
// darkens, a warning sounds once and the music speeds up until the limit is lifted again.

#include <algorithm>
#include <string>

#include "app/SoundManager.h"
#include "board/ClockText.h"
#include "board/GameManager.h"
#include "engine/Engine.h"
#include "engine/SceneHelpers.h"
#include "engine/Widgets.h"

namespace vantor {
namespace {

constexpr int kLowMoves = 20;
constexpr int kLowSeconds = 10;
const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0.22f, 0.2f, 1};
const Color kGreen{0.3f, 0.92f, 0.35f, 1};

// The bar and the separate fill image are looked up independently, so a scene may have either,
// both or neither.
void setTimeFill(Engine& engine, Color color) {
    if (GameObject* bar = engine.findAny("TimeBar")) {
        if (auto* slider = bar->getComponent<Slider>()) slider->fillColor = color;
    }
    if (GameObject* fill = engine.findAny("timeFill")) {
        if (auto* image = fill->getComponent<Image>()) image->color = color;
    }
}

}  // namespace

void GameManager::timegame() {
    // The rules count the time down (and end the game with less than a second left); this
    // shows it.
    const int leftMs = std::max(0, state.timeLeftMs);
    setText("timeCostTxt", clockText(leftMs / 60000, leftMs / 1000 % 60));
    mode.timechk = leftMs / 1000;
    show("ADDFX", mode.timechk > 1);
    if (!board.pause) {
        if (GameObject* bar = object("TimeBar")) {
            if (auto* slider = bar->getComponent<Slider>()) slider->value = secondsLeft();
        }
    }
    if (mode.timechk <= 0) setText("timeCostTxt", "00:00");
    if (mode.timechk == kLowSeconds) show("MagicFocus7", true);  // the more-time skill
    if (mode.timechk <= 0) {
        setTimeFill(engine(), kRed);
        setObjectTextColor(engine(), "timeCostTxt", kRed);
    } else if (mode.timechk <= kLowSeconds) {
        setTimeFill(engine(), kRed);
        setObjectTextColor(engine(), "timeCostTxt", kRed);
    } else {
        setTimeFill(engine(), kGreen);
        setObjectTextColor(engine(), "timeCostTxt", kWhite);
        show("MagicFocus7", false);
    }
    if (mode.timechk <= kLowSeconds && mode.bgchk == 0) {
        playSound("sfx_10sec");
        animate("bgblack", "bgon");
        mode.bgchk = 1;
        if (SoundManager::instance) SoundManager::instance->BgmSpeedUp();
    } else if (mode.timechk > kLowSeconds && mode.bgchk == 1) {
        animate("bgblack", "bgoff");
        mode.bgchk = 0;
        if (SoundManager::instance) SoundManager::instance->BgmSpeedNormal();
    }
}

void GameManager::movegame() {
    if (mode.gamemode != 1) return;
    setText("moveCounterTxt", std::to_string(mode.moveCounter));
    show("ADDFX", mode.moveCounter > 0);
    if (mode.moveCounter > kLowMoves) {
        setObjectTextColor(engine(), "moveCounterTxt", kWhite);
        show("MagicFocus6", false);  // the more-moves skill
    } else {
        setObjectTextColor(engine(), "moveCounterTxt", kRed);
    }
    if (mode.moveCounter == kLowMoves) {
        playSound("sfx_10sec");
        show("MagicFocus6", true);
    }
    if (mode.moveCounter <= kLowMoves && mode.bgchk == 0) {
        animate("bgblack", "bgon");
        mode.bgchk = 1;
        if (SoundManager::instance) SoundManager::instance->BgmSpeedUp();
    } else if (mode.moveCounter > kLowMoves && mode.bgchk == 1) {
        animate("bgblack", "bgoff");
        mode.bgchk = 0;
        if (SoundManager::instance) SoundManager::instance->BgmSpeedNormal();
    }
    engine().invoke(*this, "MoveOver", 0.1);
}

void GameManager::MoveOver() {
    if (mode.moveCounter > 0) return;
    board.pause = true;
    board.over = 1;
}

}  // namespace vantor
