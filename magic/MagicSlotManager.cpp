/*
 * Keeps the loadout in step between the record, the working copy loadout_ and the scene's objects.
 * Putting a skill on or off changes the working copy through the loadout rules, writes it to the
 * record and then redraws. The redraw in magicOnOff starts by reloading the record, so the save
 * has to come before it, or the reload would undo the change.
 */
#include "magic/MagicSlotManager.h"

#include "app/DataController.h"
#include "engine/Binder.h"
#include "engine/SceneHelpers.h"
#include "magic/MagicSlot.h"

namespace vantor {

MagicSlotManager* MagicSlotManager::instance = nullptr;

namespace {

std::string numbered(const char* stem, int n, const char* tail = "") {
    return stem + std::to_string(n) + tail;
}

// The record keeps the loadout as nine separate fields.
int* recordFlag(GameData& data, int n) {
    int* flags[] = {&data.magic1, &data.magic2, &data.magic3, &data.magic4,
                    &data.magic5, &data.magic6, &data.magic7, &data.magic8};
    // n must be 1 to 8: skill 1 is flags[0] and skill 8 is flags[7], the last entry.
    return flags[n - 1];
}

}  // namespace

void MagicSlotManager::awake() {
    instance = this;
}

void MagicSlotManager::start() {
    // Fills the working copy from the record before SetMagic decides on it; without this load, a
    // grant would be judged on and saved from a loadout that was never read.
    magicOnOff();
    // A new record carries the starting set from its first visit to the menu on.
    if (scene().name() == "menu") SetMagic();
}

void MagicSlotManager::onDestroy() {
    // When another manager has already taken the pointer in its awake, the destruction of this one
    // leaves it alone.
    if (instance == this) instance = nullptr;
}

void MagicSlotManager::MagicLoad() {
    GameData& data = DataController::Instance().gameData();
    for (int n = 1; n <= rules::kSkillCount; ++n)
        loadout_.magic[static_cast<std::size_t>(n - 1)] = *recordFlag(data, n);
    loadout_.magicok = data.magicok;
}

void MagicSlotManager::MagicSave() {
    GameData& data = DataController::Instance().gameData();
    for (int n = 1; n <= rules::kSkillCount; ++n)
        *recordFlag(data, n) = loadout_.magic[static_cast<std::size_t>(n - 1)];
    data.magicok = loadout_.magicok;
    DataController::Instance().SaveGameData();
}

void MagicSlotManager::showButton(int n, bool shown) {
    showObject(engine(), numbered("Magic", n, "button"), shown);
}

void MagicSlotManager::magicOnOff() {
    MagicLoad();
    for (int n = 1; n <= rules::kSkillCount; ++n) {
        bool carried = loadout_.carried(n);
        // Carrying any skill ends the magic tip for good (what the tip's own close does).
        if (carried) DataController::Instance().gameData().magictip = 1;
        showObject(engine(), numbered("Magic", n), carried);
        showButton(n, carried);
        if (MagicSlot::instance) MagicSlot::instance->show(n, carried);
    }
    // A scene may say where skills come from while none is carried.
    bool none = loadout_.carriedInGroup(1) + loadout_.carriedInGroup(5) == 0;
    showObject(engine(), "MagicNone", none);
}

void MagicSlotManager::OnMagic(int n) {
    // A full group returns before the save, so the record and the skill's objects stay as they
    // were. Every other result goes on to be saved and redrawn.
    if (magic::carry(loadout_, n) == magic::CarryResult::GroupFull) {
        showObject(engine(), "ErrorPanel", true);
        animateObject(engine(), "ErrorPanel", "start");
        return;
    }
    MagicSave();
    magicOnOff();
    showButton(n, true);
}

void MagicSlotManager::OffMagic(int n) {
    magic::putDown(loadout_, n);
    MagicSave();
    showButton(n, false);
    magicOnOff();
}

void MagicSlotManager::SetMagic() {
    // With nothing granted the record is not written, so later visits to the menu end here.
    if (!magic::grantStartingSet(loadout_)) return;
    MagicSave();
    magicOnOff();
    for (int n : {1, 2, 5, 6})
        showButton(n, true);
    // The redraw may have set magictip after the first save; this second one takes it in.
    MagicSave();
}

void MagicSlotManager::MagicChk() {
    for (const std::string& name : magicOn_)
        showObject(engine(), name, true);
}

// Narrower than magicOnOff: reloads and switches the MagicN objects, but leaves the buttons, the
// MagicSlot picture, the tip and MagicNone alone.
void MagicSlotManager::OnOff() {
    MagicLoad();
    for (int n = 1; n <= rules::kSkillCount; ++n)
        showObject(engine(), numbered("Magic", n), loadout_.carried(n));
}

void MagicSlotManager::describe(Binder& b) {
    b.handler("MagicLoad", [this] { MagicLoad(); });
    b.handler("MagicSave", [this] { MagicSave(); });
    b.handler("magicOnOff", [this] { magicOnOff(); });
    b.handler("SetMagic", [this] { SetMagic(); });
    b.handler("MagicChk", [this] { MagicChk(); });
    b.handler("OnOff", [this] { OnOff(); });
    for (int n = 1; n <= rules::kSkillCount; ++n) {
        b.handler(numbered("OnMagic", n), [this, n] { OnMagic(n); });
        b.handler(numbered("OffMagic", n), [this, n] { OffMagic(n); });
        b.field(numbered("magic", n), loadout_.magic[static_cast<std::size_t>(n - 1)]);
    }
    b.field("magicok", loadout_.magicok);
}

void registerMagicSlotManager(Engine& engine) {
    engine.registerComponent("MagicSlotManager", [](const nlohmann::json& properties) {
        std::vector<std::string> magicOn;
        // The property is optional: if it is missing or not an array the list stays empty and
        // MagicChk shows nothing. Entries that are not strings are skipped.
        if (auto names = properties.find("MagicOn");
            names != properties.end() && names->is_array()) {
            for (const auto& name : *names)
                if (name.is_string()) magicOn.push_back(name.get<std::string>());
        }
        return std::make_unique<MagicSlotManager>(std::move(magicOn));
    });
}

}  // namespace vantor
