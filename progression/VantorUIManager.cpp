/*
 * Redraws the menu's map and panel by finding scene objects by name and switching them on or off.
 * VantorBtn fills in the map's totals and ends in MissionSelectUI, which blanks the panel through
 * OffBtn and then turns on what the records and the mission selected in GameData call for. The
 * Play handlers first settle the selection and the tutorial flag in GameData, then hand over to
 * GameStarter::current. The score and login managers and the starter may be absent, and each is
 * tested before use.
 */
#include "progression/VantorUIManager.h"

#include <string>
#include <string_view>

#include "app/DataController.h"
#include "app/LocalizedText.h"
#include "board/BoardServices.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Widgets.h"
#include "online/LoginCredentials.h"
#include "online/LoginManager.h"
#include "progression/CampaignMap.h"
#include "progression/GameSelectManager.h"
#include "progression/ScoreManager.h"
#include "rules/MissionCodes.h"

namespace vantor {

VantorUIManager* VantorUIManager::instance = nullptr;

namespace {

// "Star" + to_string(n) as an append: GCC 12 warns falsely (-Wrestrict) on the inlined
// const char* + std::string form in this file.
std::string withText(std::string_view prefix, const std::string& rest) {
    std::string joined(prefix);
    joined += rest;
    return joined;
}

GameData& record() {
    return DataController::Instance().gameData();
}

// `suffix` may point into a temporary string, as in the calls with withText(...).c_str(): the
// temporary lives until the end of the calling expression, and by then its text is copied into the
// result.
std::string numbered(const char* stem, int n, const char* suffix = "") {
    return stem + std::to_string(n) + suffix;
}

// The panel's title and picture of each mode and mission, by the code of `mission`.
constexpr int kPanelCodes[] = {MissionCode::kPractice,
                               MissionCode::kMoveMode,
                               MissionCode::kTimeMode,
                               MissionCode::kTimeAttack,
                               1,
                               2,
                               3,
                               4,
                               5,
                               6,
                               MissionCode::kVantor};

// The empty records are static so that a reference can be returned even without a ScoreManager;
// the callers hold on to that reference while they draw.
const scores::ScoreRecords& currentRecords() {
    static const scores::ScoreRecords none;
    return ScoreManager::instance ? ScoreManager::instance->records : none;
}

}  // namespace

void VantorUIManager::awake() {
    instance = this;
}

void VantorUIManager::start() {
    PlayFace();
}

void VantorUIManager::onDestroy() {
    // Cleared only while it still points here, so destroying an older manager after a newer one
    // has awoken leaves the newer one registered.
    if (instance == this) instance = nullptr;
}

// A name that is not found is skipped silently, so a misspelt one shows up only as an object that
// never changes.
void VantorUIManager::show(const std::string& name, bool visible) const {
    if (GameObject* o = engine().findAny(name)) o->setActive(visible);
}

bool VantorUIManager::shown(const std::string& name) const {
    GameObject* o = engine().findAny(name);
    return o && o->activeSelf();
}

void VantorUIManager::setText(const std::string& name, const std::string& text) const {
    GameObject* o = engine().findAny(name);
    if (Text* t = o ? o->getComponentInChildren<Text>() : nullptr) t->text = text;
}

// Hides the marks that MissionSelectUI only ever turns on, so nothing of the previous selection
// stays visible. The level locks are left out because the campaign branch there sets each of them
// both ways, and level 1 has no Ready mark.
void VantorUIManager::OffBtn() {
    for (int m = 1; m <= scores::kMissions; ++m) {
        show(numbered("mFace", m), false);
        show(numbered("BannerTitle", m), false);
    }
    for (int l = 1; l <= scores::kLevels; ++l) {
        show(numbered("Level", l, "Clear"), false);
        if (l > 1) show(numbered("Level", l, "Ready"), false);
        for (int s = 1; s <= 3; ++s)
            show(numbered("Level", l, withText("Star", std::to_string(s)).c_str()), false);
    }
    show("Rank", false);
    for (int code : kPanelCodes) {
        show(numbered("Face", code), false);
        show(numbered("Title", code), false);
    }
    for (int s = 1; s <= 3; ++s)
        show(numbered("TitleStar", s), false);
}

void VantorUIManager::runeIcons(int set) {
    for (int n = 1; n <= 3; ++n)
        show(numbered("RuneIcon", n), n == set);
}

// Only sets the flag and the button's label; the tutorial itself starts when PlayMain finds the
// flag set.
void VantorUIManager::TutorialStart() {
    record().tutorial = 1;
    PlayFace();
}

void VantorUIManager::VantorBtn() {
    OffBtn();
    // Called before the progress is worked out, so that the stars and counts below come from the
    // records as this call leaves them.
    if (ScoreManager::instance) ScoreManager::instance->ScoreToScore();
    const scores::ScoreRecords& records = currentRecords();
    const map::CampaignProgress progress = map::progressOf(records);

    starcount = progress.starcount;
    setText("starcountTxt", withText("X", std::to_string(starcount)));
    setText("starcount2Txt", std::to_string(starcount));
    Log::info(withText("별숫자 ", std::to_string(starcount)));

    // Lets the loop reach the six separate fields by number; they stay separate because describe
    // binds each under its own name. The array needs one pointer for each of kMissions.
    int* counts[] = {&mission1, &mission2, &mission3, &mission4, &mission5, &mission6};
    for (int m = 1; m <= scores::kMissions; ++m) {
        const int cleared = progress.cleared[static_cast<size_t>(m - 1)];
        *counts[m - 1] = cleared;
        // A mission with nothing cleared keeps the text the scene gives it.
        if (cleared > 0) setText(numbered("mission", m, "clear"), std::to_string(cleared) + "/10");
    }

    // Missions only open within a visit: a lock once lifted stays lifted.
    for (int m = 2; m <= scores::kMissions + 1; ++m) {
        // The loop runs one past the last mission, so with six missions m goes from 2 to 7. A
        // closed one is skipped, not locked again.
        if (!map::missionOpen(progress, m)) continue;
        show(numbered("Mission", m, "On"), true);
        show(numbered("Mission", m, "Lock"), false);
    }
    // Title 3 shows mTitle3 and hides mTitle1 and mTitle2. Higher titles are not touched, and 0
    // leaves them all as they are.
    if (int title = map::earnedTitle(progress); title > 0) {
        show(numbered("mTitle", title), true);
        for (int lower = 1; lower < title; ++lower)
            show(numbered("mTitle", lower), false);
    }
    modeBests(records);
    MissionSelectUI();
}

// Each mode button carries its own best and stars, so the choice is made seeing them.
void VantorUIManager::modeBests(const scores::ScoreRecords& records) {
    constexpr int kModes[] = {MissionCode::kPractice, MissionCode::kMoveMode,
                              MissionCode::kTimeMode, MissionCode::kTimeAttack,
                              MissionCode::kVantor};
    for (int code : kModes) {
        // The pointer is used without a test, and PlayMain shows that highScoreOf can give null
        // for a selection. A code added to kModes must therefore be one that it accepts with level
        // 0.
        const int best = *scores::highScoreOf(records, code, 0);
        // Time attack is judged by rankscore, not by its best: while rankscore is 0 the text stays
        // blank, and otherwise even a best of 0 is shown.
        const bool none = code == MissionCode::kTimeAttack ? records.rankscore == 0 : best == 0;
        setText(numbered("ModeBest", code), none
                                                ? ""
                                                : withText(localizedText("game_best", "BEST") + " ",
                                                           scores::highScoreText(code, best)));
        // With 2 stars, _1 and _2 are shown and _3 is hidden; a negative result hides all three.
        const int stars = map::modeStars(records, code);
        for (int s = 1; s <= 3; ++s)
            show(numbered("ModeStar", code, withText("_", std::to_string(s)).c_str()), s <= stars);
    }
}

void VantorUIManager::MissionSelectUI() {
    // Must come before anything is shown, as it would hide it again. The marks below are mostly
    // switched on only, and rely on this blank start.
    OffBtn();
    if (ScoreManager::instance) ScoreManager::instance->ScoreToScore();
    const scores::ScoreRecords& records = currentRecords();
    GameData& d = record();

    setText("EnergyCountTxt",
            d.mission == MissionCode::kPractice ? localizedText("cost_free", "Free") : "3");
    if (d.tutorial == 1) {
        show("BackBtn", false);
        show("MagicBtn", false);
    }
    storySteps(records);

    const map::CampaignProgress progress = map::progressOf(records);
    if (MissionCode::isCampaign(d.mission)) {
        const int m = d.mission;
        show(numbered("BannerTitle", m), true);
        show(numbered("mFace", m), true);
        show(numbered("Face", m), true);
        show(numbered("Title", m), true);
        // Missions 1 to 3 get icon 1, 4 and 5 get icon 2, and 6 gets icon 3. A mode selection does
        // not come here, so it keeps the icon shown before.
        runeIcons(m <= 3 ? 1 : m <= 5 ? 2 : 3);
        for (int l = 1; l <= scores::kLevels; ++l) {
            const int stars =
                progress.stars[static_cast<size_t>(m - 1)][static_cast<size_t>(l - 1)];
            for (int s = 1; s <= stars; ++s)
                show(numbered("Level", l, withText("Star", std::to_string(s)).c_str()), true);
            // A star on level 3 shows Level3Clear and Level4Ready; the last level has no next one
            // to mark. Ready stays on beside Clear once level 4 has stars too.
            if (stars > 0) {
                show(numbered("Level", l, "Clear"), true);
                if (l < scores::kLevels) show(numbered("Level", l + 1, "Ready"), true);
            }
            if (l > 1) {
                // A closed level's cover takes the press until the one before it has a star.
                show(numbered("Level", l, "Lock"), !map::levelOpen(progress, m, l));
            }
        }
    } else {
        modePanel(records, d.mission);
    }

    // Before a level of the mission is pressed the panel shows its first, which Play starts.
    const int level = map::panelLevel(d.mission, d.level);
    // Stays empty when the level fits no case below, and the label then keeps its text. Outside
    // the campaign the level can hold a mode's code, which is why mode codes and level numbers
    // share one switch.
    std::string caption;
    switch (level) {
        case MissionCode::kPractice:
            caption = localizedText("caption_practice", "Practice");
            break;
        case MissionCode::kMoveMode:
            caption = localizedText("caption_move", "Move");
            break;
        case MissionCode::kTimeMode:
            caption = localizedText("caption_time", "Time");
            break;
        case MissionCode::kTimeAttack:
            caption = localizedText("caption_timeattack", "TimeAttack");
            break;
        case 0:
            caption = localizedText("caption_vantor", "Vantor");
            break;
        default:
            if (level >= 1 && level <= scores::kLevels)
                caption =
                    withText(localizedText("level_word", "Level") + " ", std::to_string(level));
    }
    if (!caption.empty()) setText("levelnumber", caption);

    // The title stars are read back from the level's own star objects, so this must follow the
    // loop that shows them. With two stars on level 4, Level4Star1 and Level4Star2 are active and
    // TitleStar3 stays hidden.
    if (MissionCode::isCampaign(d.mission) && level >= 1 && level <= scores::kLevels) {
        for (int s = 1; s <= 3; ++s)
            show(numbered("TitleStar", s),
                 shown(numbered("Level", level, withText("Star", std::to_string(s)).c_str())));
    }
    PlayFace();
}

void VantorUIManager::titleStars(int stars) {
    for (int s = 1; s <= 3; ++s)
        show(numbered("TitleStar", s), s <= stars);
}

void VantorUIManager::modePanel(const scores::ScoreRecords& records, int mission) {
    const int stars = map::modeStars(records, mission);
    // A negative count means there is no mode panel for this code; everything then stays as OffBtn
    // left it.
    if (stars < 0) return;
    show(numbered("Face", mission), true);
    show(numbered("Title", mission), true);
    // The login manager's current value goes before the one in the save record, which serves only
    // when there is no manager.
    const int kind = LoginManager::instance ? LoginManager::instance->login : record().login;
    // The rankings read the statistics, which only linked accounts keep.
    if (mission == MissionCode::kVantor || mission == MissionCode::kTimeAttack)
        show("Rank", kind == kGoogleLogin || kind == kFacebookLogin);
    titleStars(stars);
}

void VantorUIManager::storySteps(const scores::ScoreRecords& records) {
    GameData& d = record();
    const map::StoryShown story = map::advanceStory(d.vantorchk, records);
    // MissionSelectUI comes here on every redraw. Leaving when the step has not changed keeps a
    // story picture from opening again and avoids a save each time.
    if (!story.changed) return;
    // Stored before the save below, so that the next redraw goes on from the new step instead of
    // repeating this one.
    d.vantorchk = story.vantorchk;
    // A step can advance without a picture, marked by a negative number; it is still saved.
    // Otherwise one of the pictures 0 to 6 is shown and the others are hidden.
    if (story.picture >= 0) {
        show("FaceUI", true);
        if (story.faceBtn) show("FaceBtn", true);
        for (int p = 0; p <= 6; ++p)
            show(numbered("MissionFace", p), p == story.picture);
    }
    if (story.ending) show("EndUI", true);
    DataController::Instance().SaveGameData();
}

void VantorUIManager::PlayFace() {
    GameObject* label = engine().findAny("PlayBtnTxt");
    LocalizedText* text = label ? label->getComponent<LocalizedText>() : nullptr;
    if (!text) return;
    const std::string key = record().tutorial == 1 ? "mode_tutorial" : "menu_play";
    // The text is reloaded only when the key changes, since this runs at the end of every panel
    // redraw.
    if (text->key == key) return;
    text->key = key;
    text->ReloadText();
}

void VantorUIManager::PlayMain() {
    GameData& d = record();
    if (d.tutorial == 1) {
        // The result is only tested for null, to learn whether mission and level name a score slot
        // at all. Empty records are enough for that, and the pointer is not kept, as the temporary
        // ends with the condition.
        GameSelectManager::TutorialSelect(d);
    } else if (!scores::highScoreOf(scores::ScoreRecords{}, d.mission, d.level)) {
        GameSelectManager::PracticeSelect(d);  // nothing chosen yet
    }
    if (GameStarter::current) GameStarter::current->GameStart();
}

void VantorUIManager::PlayLevel() {
    GameData& d = record();
    // The mission is settled first because panelLevel depends on it; levelSelect then runs only if
    // the level shown differs from the stored one.
    if (!MissionCode::isCampaign(d.mission)) GameSelectManager::missionSelect(d, 1);
    if (const int level = map::panelLevel(d.mission, d.level); level != d.level)
        GameSelectManager::levelSelect(d, level);
    // Pressing Play on a level ends the tutorial choice, so PlayMain no longer takes its tutorial
    // branch afterwards.
    d.tutorial = 0;
    if (GameStarter::current) GameStarter::current->GameStart();
}

void VantorUIManager::ContinueMission() {
    GameData& d = record();
    if (!MissionCode::isCampaign(d.mission)) GameSelectManager::missionSelect(d, 1);
    MissionSelectUI();
}

// The handlers capture `this`, so they must not be called once this object is gone. Their names
// are plain strings and do not follow when a method is renamed.
void VantorUIManager::describe(Binder& b) {
    b.handler("VantorBtn", [this] { VantorBtn(); });
    b.handler("MissionSelectUI", [this] { MissionSelectUI(); });
    b.handler("OffBtn", [this] { OffBtn(); });
    b.handler("Rune1Icon", [this] { Rune1Icon(); });
    b.handler("Rune2Icon", [this] { Rune2Icon(); });
    b.handler("Rune3Icon", [this] { Rune3Icon(); });
    b.handler("TutorialStart", [this] { TutorialStart(); });
    b.handler("PlayMain", [this] { PlayMain(); });
    b.handler("PlayLevel", [this] { PlayLevel(); });
    b.handler("ContinueMission", [this] { ContinueMission(); });
    b.field("mission1", mission1);
    b.field("mission2", mission2);
    b.field("mission3", mission3);
    b.field("mission4", mission4);
    b.field("mission5", mission5);
    b.field("mission6", mission6);
    b.field("starcount", starcount);
}

}  // namespace vantor
