#include "app/ChangeScene.h"

#include "app/AccountSession.h"
#include "app/AwayClock.h"
#include "app/DataController.h"
#include "app/LocalizedText.h"
#include "app/RunningGame.h"
#include "app/SceneReveal.h"
#include "app/Settings.h"
#include "app/SoundManager.h"
#include "engine/Binder.h"
#include "engine/Browser.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneHelpers.h"
#include "engine/Widgets.h"
#include "rules/MissionCodes.h"

namespace vantor {

ChangeScene* ChangeScene::instance = nullptr;
// Static, so the choice outlives the component of any one scene and each awake applies it again.
bool ChangeScene::keepLogOutput_ = false;

bool ChangeScene::loginLost(int login, std::optional<bool> reachable,
                            std::optional<bool> googleSignedIn,
                            std::optional<bool> facebookSignedIn) {
    // An optional compared with false matches only a known false. With login 2, reachable true and
    // googleSignedIn unset, each test fails and the answer is false.
    if (reachable == false) return true;
    if (login == 2 && googleSignedIn == false) return true;
    return login == 3 && facebookSignedIn == false;
}

GameObject* ChangeScene::object(const std::string& name) const {
    return sceneObject(engine(), name);
}

void ChangeScene::show(const std::string& name, bool visible) const {
    showObject(engine(), name, visible);
}

void ChangeScene::animate(const std::string& name, const std::string& id) const {
    animateObject(engine(), name, id);
}

bool ChangeScene::inScene(const char* name) const {
    return scene().name() == name;
}

void ChangeScene::awake() {
    // The run settings. The engine's frame loop already runs at a fixed 50 frames per second
    // without waiting for the display, keeps no tween limit, has no immediate-mode GUI pass and
    // reads touch 0 only, so of the app-wide settings only the log switch is left to make here.
    Log::setEnabled(keepLogOutput_);
    instance = this;
}

void ChangeScene::start() {
    show("StartBlack", true);
    if (inScene("menu")) {
        masterUIonoff();
        // The achievement check reveals the menu once it has run; without one, reveal it now.
        if (!RevealHolder::menu) OutFade();
        return;
    }
    if (inScene("title")) {
        OutFade();
    } else if (inScene("Game") && !RevealHolder::board) {
        // The score load check reveals the board once the records are in; without it, now.
        OutFade();
    }
}

void ChangeScene::onDestroy() {
    // Clears only its own claim, as another scene's ChangeScene may already have set the pointer.
    if (instance == this) instance = nullptr;
}

void ChangeScene::update() {
    if (!engine().input().keyDown(Key::Back)) return;
    // The intro quits without a question; it has no panel in quitConfirmation.
    if (inScene("Intro")) {
        GameExit();
        return;
    }
    // A panel with its own way out (a cell picker's Cancel) takes the key before the quit
    // question does.
    if (Button* wayOut = engine().keyButton(&Button::backKey)) {
        wayOut->click();
        return;
    }
    quitConfirmation();
}

void ChangeScene::quitConfirmation() {
    const char* panel = inScene("title")  ? "TitleQuitUI"
                        : inScene("menu") ? "MenuQuitUI"
                        : inScene("Game") ? "GameQuitUI"
                                          : nullptr;
    if (!panel) return;
    // After the game has ended its result is kept: nothing is lost by leaving then.
    if (inScene("Game")) {
        GameObject* result = engine().findAny("ResultUI");
        setObjectTextKey(
            engine(), "GameQuitUIBody",
            result && result->activeInHierarchy() ? "gamequit_body_over" : "gamequit_body");
    }
    show(panel, true);
    animate(panel, "back");
}

void ChangeScene::onApplicationPause(bool pause) {
    if (pause) {
        bPaused = true;
        if (inScene("Game") && DataController::Instance().gameData().tutorial == 0) {
            show("pauseMenuUI", true);
            animate("pauseMenuUI", "popup");
            if (RunningGame::current) RunningGame::current->stopTimer();
        }
        AwayClock::saveAll();
        Log::info("멈춤저장");
        return;
    }
    if (!bPaused) return;
    bPaused = false;
    if (inScene("Game") || inScene("menu")) showLoginErrorIfLost();
    AwayClock::restartAll();
}

void ChangeScene::showLoginErrorIfLost() {
    const AccountSession* account = AccountSession::current;
    if (!account) return;
    int login = DataController::Instance().gameData().login;
    if (loginLost(login, account->reachable(), account->googleSignedIn(),
                  account->facebookSignedIn())) {
        show("ErrorUI", true);
    }
}

void ChangeScene::onApplicationQuit() {
    GameData& data = DataController::Instance().gameData();
    if (!inScene("Intro")) {
        data.master = 0;  // the menu opens on the mode list next time
        AwayClock::saveAll();
    }
    if (AccountSession::current) AccountSession::current->ForgetAllCredentials();
    DataController::Instance().SaveGameData();
}

void ChangeScene::GameScene() {
    engine().loadScene("Game");
}
void ChangeScene::TitleScene() {
    engine().loadScene("title");
}
void ChangeScene::MeinScene() {
    engine().loadScene("menu");
}
void ChangeScene::IntroScene() {
    engine().loadScene("Intro");
}

// Shared by the four InFade methods, which differ only in the panel. Nothing is loaded here; the
// panel whose animation ends decides which scene follows.
void ChangeScene::fadeIn(const std::string& panel) {
    show("panelUI", true);
    show(panel, true);
    animate(panel, "infade");
}

void ChangeScene::InFade() {
    fadeIn("fadein");
}
void ChangeScene::InFadeGame() {
    fadeIn("gamein");
}
void ChangeScene::InFadeTitle() {
    fadeIn("titlein");
}
void ChangeScene::InFadeMaster() {
    fadeIn("masterin");
}

void ChangeScene::OutFade() {
    // The board's first save comes once its fade has begun.
    if (inScene("Game")) engine().invoke(*this, "GameDataSave", 3.0);
    // StartBlack goes in the same call that brings up fadeout, so the scene does not show between
    // the two.
    show("StartBlack", false);
    show("fadeout", true);
    animate("fadeout", "outfade");
}

// The same swap as OutFade with the campaign's panel, but without scheduling a save.
void ChangeScene::OutFadeMaster() {
    show("StartBlack", false);
    show("masterout", true);
    animate("masterout", "outfade");
}

void ChangeScene::TitleAgree() {
    // Any value other than 0 counts as agreed, and exactly one of the two panels is made visible.
    bool agreed = DataController::Instance().gameData().agree != 0;
    show("inforUI", !agreed);
    show("TitleUI", agreed);
}

void ChangeScene::Agree() {
    DataController::Instance().gameData().agree = 1;
    show("inforUI", false);
    show("TitleUI", true);
    // Written at once, so the agreement does not depend on a later save or an orderly quit.
    DataController::Instance().SaveGameData();
}

void ChangeScene::Privacy() {
    Browser::open(Settings::current().PrivacyPolicyUrl);
}

void ChangeScene::masterUIon() {
    show("modeUI", false);
    show("MasterUI", true);
    // Changed in memory only; it reaches the disk with the next save.
    DataController::Instance().gameData().master = 1;
    if (SoundManager::instance) {
        // The other list's track is stopped first, so the two do not play over each other.
        SoundManager::instance->stopTrack(SoundManager::kMenuTrack);
        SoundManager::instance->playTrack(SoundManager::kMasterMenuTrack);
    }
}

void ChangeScene::masterUIoff() {
    show("MasterUI", false);
    show("modeUI", true);
    DataController::Instance().gameData().master = 0;
    if (SoundManager::instance) {
        SoundManager::instance->stopTrack(SoundManager::kMasterMenuTrack);
        SoundManager::instance->playTrack(SoundManager::kMenuTrack);
    }
}

// Restores the list that master remembers by calling the matching switch, which also starts its
// music. A value other than 0 or 1 leaves panels and music as they are.
void ChangeScene::masterUIonoff() {
    GameData& data = DataController::Instance().gameData();
    if (data.master == 0) {
        masterUIoff();
    } else if (data.master == 1) {
        // Back from a campaign game: pulse the button of the mission just played.
        if (MissionCode::isCampaign(data.mission)) animate("MissionBtn", "btn");
        masterUIon();
    }
}

void ChangeScene::GameDataSave() {
    // The result is dropped because SaveGameData logs its own failures.
    DataController::Instance().SaveGameData();
}

void ChangeScene::GameExit() {
    engine().requestQuit();
}

void ChangeScene::describe(Binder& b) {
    b.handler("GameScene", [this] { GameScene(); });
    b.handler("TitleScene", [this] { TitleScene(); });
    b.handler("MeinScene", [this] { MeinScene(); });
    b.handler("IntroScene", [this] { IntroScene(); });
    b.handler("InFade", [this] { InFade(); });
    b.handler("InFadeGame", [this] { InFadeGame(); });
    b.handler("InFadeTitle", [this] { InFadeTitle(); });
    b.handler("InFadeMaster", [this] { InFadeMaster(); });
    b.handler("OutFade", [this] { OutFade(); });
    b.handler("OutFadeMaster", [this] { OutFadeMaster(); });
    b.handler("TitleAgree", [this] { TitleAgree(); });
    b.handler("Agree", [this] { Agree(); });
    b.handler("Privacy", [this] { Privacy(); });
    b.handler("masterUIon", [this] { masterUIon(); });
    b.handler("masterUIoff", [this] { masterUIoff(); });
    b.handler("masterUIonoff", [this] { masterUIonoff(); });
    b.handler("GameDataSave", [this] { GameDataSave(); });
    b.handler("GameExit", [this] { GameExit(); });

    // Scene content around the table above: closing the quit confirmations, the board's pause
    // menu (its clocks stand still while it is open), and hiding a reveal once it has ended.
    b.handler("QuitCancel", [this] {
        for (const char* panel : {"TitleQuitUI", "MenuQuitUI", "GameQuitUI"})
            show(panel, false);
    });
    b.handler("PauseMenuOn", [this] {
        show("pauseMenuUI", true);
        animate("pauseMenuUI", "popup");
        if (RunningGame::current) RunningGame::current->stopTimer();
    });
    b.handler("PauseMenuOff", [this] {
        show("pauseMenuUI", false);
        if (RunningGame::current) RunningGame::current->startTimer();
    });
    b.handler("OutFadeEnd", [this] { show("fadeout", false); });
    b.handler("OutFadeMasterEnd", [this] { show("masterout", false); });

    b.field("bPaused", bPaused);
    b.fields().addReadOnly("scene", [this] { return scene().name(); });
}

}  // namespace vantor
