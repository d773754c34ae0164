#include "board/ReplayViewer.h"

#include "app/LocalizedText.h"
#include "board/GameManager.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/SceneHelpers.h"

namespace vantor {

ReplayViewer* ReplayViewer::instance = nullptr;

void ReplayViewer::awake() {
    instance = this;
    game_ = std::move(watchedGameSlot());
    watchedGameSlot().reset();
}

void ReplayViewer::start() {
    showObject(engine(), "WatchUI", watching());
    if (!watching()) return;
    setObjectText(engine(), "WatchName", game_->playerName);
    setObjectText(engine(), "WatchSpeedTxt", "x1");
    showObject(engine(), "WatchEndTxt", false);
    // The board takes no swipe of the player's for as long as it shows another's game.
    if (GameManager::instance) GameManager::instance->board.stop = true;
    engine().invoke(*this, "beginWatching", [this] { begin(); }, kStartSeconds);
}

void ReplayViewer::onDestroy() {
    if (instance == this) instance = nullptr;
}

void ReplayViewer::begin() {
    player_ = std::make_unique<rules::ReplayPlayer>(game_->replay);
    clockMs_ = 0;
    showBoard();
}

void ReplayViewer::update() {
    if (!watching()) return;
    // The banner comes up when the board is revealed; a watched game has no start of play.
    showObject(engine(), "MissionUI", false);
    if (!player_) return;
    if (!player_->finished()) {
        clockMs_ += engine().deltaTime() * 1000.0 * speed();
        const auto events = player_->advanceTo(static_cast<int>(clockMs_));
        if (!events.empty()) showBoard();
    }
    if (player_->finished() && !endShown_) showEnd();
}

// The board as the rules have it now: every cell, then the score (which the score's roll
// counts up to).
void ReplayViewer::showBoard() {
    GameManager* game = GameManager::instance;
    if (!game || !player_) return;
    const rules::GameState& state = player_->state();
    for (int x = 0; x < BoardModel::kSize; ++x) {
        for (int y = 0; y < BoardModel::kSize; ++y) {
            const Cell& cell = state.board.at(x, y);
            if (cell == game->board.cells.at(x, y) && (cell.empty() || game->board.Square[x][y]))
                continue;
            if (cell.empty()) {
                game->removeCell(x, y);
            } else {
                game->placeCell(x, y, cell);
            }
        }
    }
    game->scoring.score = state.score;
    game->writeScore();
}

void ReplayViewer::showEnd() {
    endShown_ = true;
    setObjectText(engine(), "WatchEndTxt",
                  localizedText("watch_end", "Final score") + " " +
                      std::to_string(player_->state().score));
    showObject(engine(), "WatchEndTxt", true);
}

void ReplayViewer::WatchSpeed() {
    speedIndex_ = (speedIndex_ + 1) % static_cast<int>(std::size(kSpeeds));
    // Built by appending: g++ 12 warns falsely (-Wrestrict) on "x" + std::to_string(...).
    std::string label = "x";
    label += std::to_string(speed());
    setObjectText(engine(), "WatchSpeedTxt", label);
}

void ReplayViewer::WatchClose() {
    engine().loadScene("menu");
}

void ReplayViewer::describe(Binder& b) {
    b.handler("WatchSpeed", [this] { WatchSpeed(); });
    b.handler("WatchClose", [this] { WatchClose(); });
    b.fields().addReadOnly("watching", [this] { return watching() ? "1" : "0"; });
    b.fields().addReadOnly("ended", [this] { return ended() ? "1" : "0"; });
    b.fields().addReadOnly("score",
                           [this] { return std::to_string(player_ ? player_->state().score : 0); });
    b.fields().addReadOnly("speed", [this] { return std::to_string(speed()); });
}

}  // namespace vantor
