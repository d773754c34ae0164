#pragma once
// Watching a stored ranked game on the board: when the Game scene opens with a game handed
// over (board/WatchedGame.h), the viewer closes the board to the player (no swipe, no banner),
// plays the replay forward on the rules (rules/ReplayPlayer) by the frames' time at normal
// speed or faster, and shows each step on the board: the runes as the rules have them, the
// score rolling up as it did. At the end it shows the game's final score.
//
// Objects found by name: WatchUI (the viewer's bar: WatchName, WatchSpeedTxt, WatchEndTxt),
// MissionUI (kept hidden while watching).

#include <memory>
#include <optional>
#include <string>

#include "board/WatchedGame.h"
#include "engine/Component.h"
#include "rules/ReplayPlayer.h"

namespace vantor {

class ReplayViewer : public Component {
public:
    static ReplayViewer* instance;
    // The board's own start runes are placed 2 s after it opens; the watched game starts after.
    static constexpr double kStartSeconds = 2.2;
    static constexpr int kSpeeds[] = {1, 2, 4, 8};

    const char* className() const override { return "ReplayViewer"; }
    bool isManager() const override { return true; }
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    // The speed control: 1x, 2x, 4x, 8x and round again.
    void WatchSpeed();
    // Back to the menu.
    void WatchClose();

    bool watching() const { return game_.has_value(); }
    bool ended() const { return player_ && player_->finished(); }
    int speed() const { return kSpeeds[speedIndex_]; }

private:
    void begin();
    void showBoard();
    void showEnd();

    std::optional<WatchedGame> game_;
    std::unique_ptr<rules::ReplayPlayer> player_;
    double clockMs_ = 0;
    int speedIndex_ = 0;
    bool endShown_ = false;
};

}  // namespace vantor
