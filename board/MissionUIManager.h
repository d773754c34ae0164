#pragma once
// The mission banner of the board: when a board starts it names the mode or the campaign
// mission and level, shows the goal rune and an explanation picture (the mode's, the obstacle a
// mission-1 level introduces, or a tip), and its controls lead into play: the first-game
// explanation until the player has a practice score, then a tip (unless tips are off), then
// the start panel, whose control starts the clocks. The rules are in MissionBanner.h.
//
// Objects found by name: MissionUI; stageTxt, Level, Level2; the marks Practice, Move, Time,
// Rank, Mission; M1title ... M7title; Rune9 ... Rune11 and rune9 ... rune11; tipUI, StartUI,
// tipChk, gameUI; tutorial0 ... tutorial16.

#include "engine/Component.h"

namespace vantor {

class MissionUIManager : public Component {
public:
    static MissionUIManager* instance;

    const char* className() const override { return "MissionUIManager"; }
    bool isManager() const override { return true; }
    void awake() override;
    void start() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    void ShowUI();
    void TutorialUI();
    void TutorialUIOff();
    void GameUI();
    void StartTip();
    void TipOn();
    void TipOff();
    // The start panel's control: the banner goes and play begins.
    void StartGame();
    // The banner and its panels go without starting play: a game that ended before its start
    // (played under the banner) shows its result with nothing over it.
    void closeBanner();

    int shownPicture = -1;  // the tutorial picture on the banner, -1 for none

private:
    int practiceScore() const;
};

}  // namespace vantor
