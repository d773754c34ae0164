// The help video of a full board as the board shows it: the offer (ADview), the press that
// plays the video, and its reward, one free deletion. The rules are rules/Tutorial.h's.

#include <algorithm>
#include <vector>

#include "board/GameManager.h"
#include "engine/Ads.h"
#include "rules/Tutorial.h"

namespace vantor {
namespace {

// No move will follow: input is closed, the game has to end, or the last move is made.
bool playEnded(const GameManager& game) {
    return game.board.stop || game.board.over != 0 ||
           (game.mode.gamemode == 1 && game.mode.moveCounter <= 0);
}

}  // namespace

void GameManager::showHelpOffer() {
    show("ADview", rules::helpOffered(tutorial, board.cells, playEnded(*this)));
}

void GameManager::HelpVideo() {
    if (tutorial.adv != rules::kHelpUnused || board.stop) return;
    // Not loaded yet: the offer stays and the press does nothing. Watched to the end, the
    // video's reward comes back through the scene's Admob, whose frame step takes it here and
    // casts skill 4 for free.
    RewardedVideoAd& video = Ads::platform().rewardedVideo();
    if (!video.isLoaded()) return;
    show("ADview", false);
    video.show();
}

bool GameManager::takeHelpVideo() {
    if (board.stop) return false;
    // An input of the game at the clock's time.
    rules::Step step = playRecorded(state, {rules::InputKind::WatchHelpVideo, state.nowMs});
    state = step.state;
    return std::any_of(step.events.begin(), step.events.end(), [](const rules::GameEvent& e) {
        return e.kind == rules::EventKind::HelpTaken;
    });
}

bool GameManager::spendHelpDeletion() {
    rules::Step step = playRecorded(state, {rules::InputKind::DeclineHelpDeletion, state.nowMs});
    state = step.state;
    return std::any_of(step.events.begin(), step.events.end(), [](const rules::GameEvent& e) {
        return e.kind == rules::EventKind::HelpUsed;
    });
}

}  // namespace vantor
