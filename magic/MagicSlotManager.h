#pragma once
// The magic loadout on screen: which of the eight skills the player carries into games, shown
// in the menu's magic panel and in the Game scene's mana panel. The rules are in Loadout.h;
// this keeps a working copy, saves it to the record and shows it.
//
// Objects found by name: Magic1..8 (shown while the skill is carried), Magic1button..8button
// (the skill's control, shown while carried), ErrorPanel (a group is already full, "start"),
// MagicNone (shown while no skill is carried).
// Scene property "MagicOn": the objects shown together when a game starts.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "magic/Loadout.h"

namespace vantor {

class MagicSlotManager : public Component {
public:
    static MagicSlotManager* instance;

    explicit MagicSlotManager(std::vector<std::string> magicOn) : magicOn_(std::move(magicOn)) {}

    const char* className() const override { return "MagicSlotManager"; }
    bool isManager() const override { return true; }
    void awake() override;
    void start() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    void MagicLoad();
    void MagicSave();
    void magicOnOff();
    void OnMagic(int n);   // OnMagic1 ... OnMagic8
    void OffMagic(int n);  // OffMagic1 ... OffMagic8
    void SetMagic();
    void MagicChk();
    void OnOff();

    bool carried(int n) const { return loadout_.carried(n); }
    const magic::Loadout& loadout() const { return loadout_; }

private:
    void showButton(int n, bool shown);
    std::vector<std::string> magicOn_;
    magic::Loadout loadout_;
};

void registerMagicSlotManager(Engine& engine);

}  // namespace vantor
