/*
 * Connects the application shell to the engine. registerShell gives the engine factories that
 * build components from a scene's JSON properties, installs the click hook and publishes read-only
 * fields to scripts. installShellScriptCommands adds script commands that change a setting or play
 * out an event in the app's life. The hook and the field getters run long after registration, so
 * they reach their data through static instances or the captured engine, which must outlive them.
 */
#include "app/ShellComponents.h"

#include <nlohmann/json.hpp>

#include "app/ChangeScene.h"
#include "app/DataController.h"
#include "app/GarbageManager.h"
#include "app/LayoutChecks.h"
#include "app/LoadingSceneManager.h"
#include "app/LocalManager.h"
#include "app/LocalizationManager.h"
#include "app/LocalizedText.h"
#include "app/SaveNotice.h"
#include "app/Settings.h"
#include "app/SoundManager.h"
#include "app/StartAnimation.h"
#include "engine/Browser.h"
#include "engine/ComponentFactories.h"
#include "engine/Engine.h"
#include "engine/FieldTable.h"
#include "engine/Log.h"
#include "engine/ScriptRunner.h"

namespace vantor {
namespace {

using json = nlohmann::json;

}  // namespace

void registerShell(Engine& engine) {
    engine.registerComponent("ChangeScene", plainComponent<ChangeScene>());
    engine.registerComponent("GarbageManager", plainComponent<GarbageManager>());
    engine.registerComponent("LoadingSceneManager", [](const json& p) {
        auto m = std::make_unique<LoadingSceneManager>();
        // The member's own initial value is the fallback, so a scene that omits the property keeps
        // the default declared in the class. A value of the wrong JSON type makes nlohmann's
        // value() throw.
        m->progressBar = p.value("progressBar", m->progressBar);
        return m;
    });
    engine.registerComponent("SoundManager", [](const json& p) {
        auto m = std::make_unique<SoundManager>();
        // List order matters: SoundManager addresses its tracks and effects by index.
        m->bgmNames = stringList(p, "BGM");
        m->sfxNames = stringList(p, "SFX");
        m->collectEffects = p.value("collectEffects", false);
        m->clickSound = p.value("clickSound", std::string());
        // The JSON keys are shorter than the member names; scenes must use "musicChk" and
        // "sfxChk".
        m->musicChkName = p.value("musicChk", m->musicChkName);
        m->sfxChkName = p.value("sfxChk", m->sfxChkName);
        return m;
    });
    engine.registerComponent("LocalizationManager", [](const json& p) {
        auto m = std::make_unique<LocalizationManager>();
        m->fileName = p.value("fileName", m->fileName);
        return m;
    });
    engine.registerComponent("LocalizedText", [](const json& p) {
        auto t = std::make_unique<LocalizedText>();
        t->key = p.value("key", std::string());
        return t;
    });
    engine.registerComponent("LocalManager", [](const json& p) {
        auto m = std::make_unique<LocalManager>();
        m->EngB = p.value("EngB", m->EngB);
        m->KorB = p.value("KorB", m->KorB);
        return m;
    });
    engine.registerComponent("SaveNotice", [](const json& p) {
        auto n = std::make_unique<SaveNotice>();
        n->banner = p.value("banner", n->banner);
        n->label = p.value("label", n->label);
        return n;
    });
    engine.registerComponent("StartAnimation", [](const json& p) {
        auto a = std::make_unique<StartAnimation>();
        a->animation = p.value("animation", std::string());
        return a;
    });

    // Every click plays the scene's click sound (muted with the other effects).
    engine.setClickHook([](GameObject&) {
        // instance is null while the scene has no SoundManager, and clicks are then silent.
        if (SoundManager::instance) SoundManager::instance->playClick();
    });

    // The text table survives scene changes and is no scene's manager: scripts reach it here.
    engine.addFieldProvider("LocalizationManager", [](FieldTable& table) {
        // The pointer is read once, when the provider runs, and the getters keep that copy. If
        // there was no manager they answer false, an empty string and 0.
        LocalizationManager* m = LocalizationManager::Instance;
        table.addReadOnly("isReady", [m] { return FieldTable::format(m && m->isReady); });
        table.addReadOnly("table", [m] { return m ? m->loadedTable : std::string(); });
        table.addReadOnly("size", [m] {
            return FieldTable::format(m ? static_cast<int>(m->localizedText.size()) : 0);
        });
    });
    engine.addFieldProvider("Browser", [](FieldTable& table) {
        table.addReadOnly("lastOpened", [] { return Browser::lastOpened(); });
    });
    engine.addFieldProvider("App", [&engine](FieldTable& table) {
        table.addReadOnly("quitRequested",
                          [&engine] { return FieldTable::format(engine.quitRequested()); });
        table.addReadOnly("logEnabled", [] { return FieldTable::format(Log::enabled()); });
        table.addReadOnly("timeScale",
                          [&engine] { return FieldTable::format(engine.timeScale()); });
    });
}

void installShellScriptCommands(ScriptRunner& runner, Engine& engine) {
    installLayoutScriptCommands(runner, engine);
    // A deployment setting for the rest of the run ("setting BackendUrl http://127.0.0.1:1"):
    // what is made on first use, like the backend client, reads it then.
    runner.addCommand("setting", [](const ScriptRunner::Args& args) -> std::string {
        // args[0] is the command word, so a key and a value make three.
        if (args.size() != 3) return "usage: setting KEY VALUE";
        // The change is made on a copy, and find() points into that copy. An unknown key therefore
        // returns before anything installed has changed.
        Settings settings = Settings::current();
        std::string* value = settings.find(args[1]);
        if (!value) return "unknown setting " + args[1];
        *value = args[2];
        // Installing the copy puts the new value into effect; until here Settings::current() still
        // has the old one.
        Settings::install(settings);
        return {};
    });
    runner.addCommand("app", [&engine](const ScriptRunner::Args& args) -> std::string {
        // A missing or surplus argument leaves event empty, which matches no branch and ends in
        // the usage text.
        std::string event = args.size() == 2 ? args[1] : std::string();
        if (event == "background") {
            engine.notifyApplicationPause(true);
        } else if (event == "foreground") {
            engine.notifyApplicationPause(false);
        } else if (event == "close") {
            engine.notifyApplicationQuit();
        } else if (event == "restart") {
            // The next launch, as far as the record goes: what is in memory is gone, and only
            // what the save file holds comes back.
            DataController::destroyInstance();
            // Asking for the instance straight after destroying it creates the new record now, not
            // at some later first use.
            DataController::Instance();
        } else {
            return "usage: app background|foreground|close|restart";
        }
        return {};
    });
}

}  // namespace vantor
