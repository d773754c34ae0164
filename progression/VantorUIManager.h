#pragma once
// The campaign map and the detail panel of the menu: the stars, cleared and open marks and
// locks of the ten levels of the selected mission, the cleared count of each mission, the
// missions that are open, the star total, the title earned, the story pictures; and for the
// selected mode or level its title, picture, best score, three stars, energy cost and ranking
// button. Everything is derived from ScoreManager's records by the rules of CampaignMap.h;
// the map keeps nothing but the story step (GameData.vantorchk).
//
// Objects found by name: Level<L>Star1-3, Level<L>Clear, Level<L>Ready (2-10), Level<L>Lock
// (2-10), TitleStar1-3, Title<code>/Face<code> (100, 200, 300, 400, 1-7), mFace1-6,
// BannerTitle1-6, mTitle1-7, Mission<N>On and Mission<N>Lock (2-7), Rank, RuneIcon1-3,
// MissionFace0-6, FaceUI, FaceBtn, EndUI, BackBtn, MagicBtn, the texts mission1clear-
// mission6clear, levelnumber, starcountTxt, starcount2Txt, EnergyCountTxt, and the main
// button's label PlayBtnTxt.

#include <string>

#include "engine/Component.h"

namespace vantor {

namespace scores {
struct ScoreRecords;
}

class VantorUIManager : public Component {
public:
    static VantorUIManager* instance;

    const char* className() const override { return "VantorUIManager"; }
    bool isManager() const override { return true; }
    void awake() override;
    void start() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    void VantorBtn();
    void MissionSelectUI();
    void OffBtn();
    void Rune1Icon() { runeIcons(1); }
    void Rune2Icon() { runeIcons(2); }
    void Rune3Icon() { runeIcons(3); }
    void TutorialStart();
    // The menu's main button: the tutorial while its flag is set, else the last selection
    // (practice when there is none yet), started through the energy check.
    void PlayMain();
    // The level panel's Play: the level the panel shows (map::panelLevel), level 1 while the
    // level still holds a mode's code (a mission button keeps it until a level is chosen).
    void PlayLevel();
    // The map's "continue" button: the mission played last, the first one before any.
    void ContinueMission();
    // The main button's label says what it starts.
    void PlayFace();

    int mission1 = 0, mission2 = 0, mission3 = 0, mission4 = 0, mission5 = 0, mission6 = 0;
    int starcount = 0;

private:
    void runeIcons(int set);
    void storySteps(const scores::ScoreRecords& records);
    void modePanel(const scores::ScoreRecords& records, int mission);
    void titleStars(int stars);
    void modeBests(const scores::ScoreRecords& records);
    void show(const std::string& name, bool visible) const;
    bool shown(const std::string& name) const;
    void setText(const std::string& name, const std::string& text) const;
};

}  // namespace vantor
