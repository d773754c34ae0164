/*
 * Keeps the player's rune marker and magic options in the save record and makes the scene's check
 * marks follow them. On start the saved values are replayed through the same on and off methods
 * that the bound handlers call, so flag and display change together. Closing a notice sets flags
 * here or passes the call to ScoreManager or LoginManager when one exists.
 */
#include "progression/UnlockManager.h"

#include "app/DataController.h"
#include "engine/Binder.h"
#include "engine/SceneHelpers.h"
#include "online/LoginManager.h"
#include "progression/ScoreManager.h"

namespace vantor {

UnlockManager* UnlockManager::instance = nullptr;

namespace {
GameData& record() {
    return DataController::Instance().gameData();
}
}  // namespace

void UnlockManager::start() {
    // Any saved value other than 1 ends up as 0, because the off method writes the flag back.
    if (record().runelv == 1) {
        RuneLvOn();
    } else {
        RuneLvOff();
    }
    if (scene().name() == "menu") UnLockContents();
    if (record().magicchk == 1) {
        UseMagicOn();
    } else {
        UseMagicOff();
    }
}

// The comparisons matter when another instance has already registered itself in awake: its
// pointers must survive the destruction of this one.
void UnlockManager::onDestroy() {
    if (instance == this) instance = nullptr;
    if (RuneLevelSwitch::current == this) RuneLevelSwitch::current = nullptr;
}

// The level markers of the runes on the board all change look at once.
void UnlockManager::markers(const char* animation) {
    if (scene().name() != "Game") return;
    for (GameObject* label : engine().findWithTag("runelv"))
        engine().playAnimation(*label, animation);
}

// Flag, check mark and board markers are set together; outside the Game scene the marker step does
// nothing.
void UnlockManager::RuneLvOn() {
    record().runelv = 1;
    showObject(engine(), "RuneChk", true);
    markers("runelv1");
}

void UnlockManager::RuneLvOff() {
    record().runelv = 0;
    showObject(engine(), "RuneChk", false);
    markers("runelv0");
}

void UnlockManager::UseMagicOn() {
    record().magicchk = 1;
    showObject(engine(), "MagicChk", true);
}

void UnlockManager::UseMagicOff() {
    record().magicchk = 0;
    showObject(engine(), "MagicChk", false);
}

// Only ever hides the tip. Either flag is enough, and with neither set its visibility stays as the
// scene has it.
void UnlockManager::UnLockContents() {
    if (record().tutorial == 1 || record().magictip == 1) showObject(engine(), "Magictip", false);
}

// Stores the flag alone; the object is hidden when UnLockContents next runs.
void UnlockManager::MagictipOff() {
    record().magictip = 1;
}

void UnlockManager::masterUIoff() {
    // Both flags are set before MasterChk is called, and they stay set when no ScoreManager
    // exists.
    record().mastermenuon = 1;
    record().mastermenu = 1;
    // The score records keep the notice on the backend; a scene without them skips it.
    if (ScoreManager::instance) ScoreManager::instance->MasterChk();
}

void UnlockManager::startUIoff() {
    if (LoginManager::instance) LoginManager::instance->GetStart();
}

GameObject* UnlockManager::StartUI() const {
    return sceneObject(engine(), "StartUI");
}
GameObject* UnlockManager::UnlockMasterBtn() const {
    return sceneObject(engine(), "UnlockMasterBtn");
}
GameObject* UnlockManager::MasterOpenUI() const {
    return sceneObject(engine(), "MasterOpenUI");
}

void UnlockManager::describe(Binder& b) {
    b.handler("RuneLvOn", [this] { RuneLvOn(); });
    b.handler("RuneLvOff", [this] { RuneLvOff(); });
    b.handler("UseMagicOn", [this] { UseMagicOn(); });
    b.handler("UseMagicOff", [this] { UseMagicOff(); });
    b.handler("UnLockContents", [this] { UnLockContents(); });
    b.handler("MagictipOff", [this] { MagictipOff(); });
    b.handler("masterUIoff", [this] { masterUIoff(); });
    b.handler("startUIoff", [this] { startUIoff(); });
}

void registerUnlockManager(Engine& engine) {
    engine.registerComponent(
        "UnlockManager", [](const nlohmann::json&) { return std::make_unique<UnlockManager>(); });
}

}  // namespace vantor
