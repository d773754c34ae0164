#pragma once
// The application shell, one in every scene: the run settings, the fades between the five
// scenes, the back key, the first-run agreement of the title, the menu's switch between the
// mode list and the campaign ("master") list, and the saves when the app is paused or closed.
//
// The panels it drives are scene objects found by their names (StartBlack, fadeout, fadein,
// gamein, titlein, masterin, masterout, panelUI, inforUI, TitleUI, modeUI, MasterUI, MissionBtn,
// TitleQuitUI, MenuQuitUI, GameQuitUI, pauseMenuUI); a scene leaves out what it does not use.
// Which scene a fade's end loads is bound in the scene file ("events": {"infade": ...}).
//
// The clocks that run on while the app is away (energy, gift) are saved and read again through
// AwayClock, whichever of them the scene has. Hand-offs to the login manager go through the
// manager of that class when the scene has one and are skipped otherwise:
// LoginManager.ForgetAllCredentials, and on resume the login check, which reads LoginManager's
// fields "reachable", "googleSignedIn" and "facebookSignedIn" and shows its panel "ErrorUI".

#include <optional>
#include <string>

#include "engine/Component.h"

namespace vantor {

class ChangeScene : public Component {
public:
    static ChangeScene* instance;

    // Started with --log: the run settings then leave log output on.
    static void setKeepLogOutput(bool keep) { keepLogOutput_ = keep; }
    static bool keepLogOutput() { return keepLogOutput_; }

    // Whether the login error panel belongs on screen after a resume: the network is
    // unreachable, or the account's sign-in (2 Google Play Games, 3 Facebook) is gone. An
    // unknown state (nullopt) is no reason to complain.
    static bool loginLost(int login, std::optional<bool> reachable,
                          std::optional<bool> googleSignedIn, std::optional<bool> facebookSignedIn);

    const char* className() const override { return "ChangeScene"; }
    bool isManager() const override { return true; }
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void describe(Binder& binder) override;

    // Scene loads, at once.
    void GameScene();
    void TitleScene();
    void MeinScene();
    void IntroScene();
    // Fades to black; the end of each panel's "infade" loads the next scene (bound in the scene).
    void InFade();
    void InFadeGame();
    void InFadeTitle();
    void InFadeMaster();
    // Reveals the scene from black.
    void OutFade();
    void OutFadeMaster();
    void TitleAgree();
    void Agree();
    void Privacy();
    void masterUIon();
    void masterUIoff();
    void masterUIonoff();
    void GameDataSave();
    void GameExit();

    bool paused() const { return bPaused; }

private:
    GameObject* object(const std::string& name) const;
    void show(const std::string& name, bool visible) const;
    void animate(const std::string& name, const std::string& id) const;
    void fadeIn(const std::string& panel);
    bool inScene(const char* name) const;
    void showLoginErrorIfLost();
    void quitConfirmation();

    bool bPaused = false;
    static bool keepLogOutput_;
};

}  // namespace vantor
