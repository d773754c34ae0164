#pragma once
// The menu's magic options and one-time notices: rune level markers on or off, confirmation
// before a cast on or off, the magic tip, the notice that the campaign has opened, the campaign
// lock and the start notice. The Game scene has one too, for the marker switch.
//
// It lives beside the score records rather than with the loadout because closing a notice
// stores it through ScoreManager and LoginManager, which stand above the board's library.
//
// Objects found by name: RuneChk, MagicChk (the options' check marks), Magictip, MasterOpenUI,
// UnlockMasterBtn, StartUI.

#include "board/BoardServices.h"
#include "engine/Component.h"

namespace vantor {

class UnlockManager : public Component, public RuneLevelSwitch {
public:
    static UnlockManager* instance;

    const char* className() const override { return "UnlockManager"; }
    bool isManager() const override { return true; }
    void awake() override {
        instance = this;
        RuneLevelSwitch::current = this;
    }
    void start() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    void RuneLvOn();
    void RuneLvOff() override;
    void UseMagicOn();
    void UseMagicOff();
    void UnLockContents();
    void MagictipOff();
    void masterUIoff();
    void startUIoff();

    // The menu unlock step of the score records shows and hides these.
    GameObject* StartUI() const;
    GameObject* UnlockMasterBtn() const;
    GameObject* MasterOpenUI() const;

private:
    void markers(const char* animation);
};

void registerUnlockManager(Engine& engine);

}  // namespace vantor
