#pragma once
// An engine with the shell's components, headless audio and a private asset folder whose scene
// and text files a test writes itself, plus a fresh save file in a temporary data directory.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/DataController.h"
#include "app/ShellComponents.h"
#include "engine/Audio.h"
#include "engine/BuiltinComponents.h"
#include "engine/Engine.h"

namespace vantor::testing {

class ShellFixture {
public:
    ShellFixture() {
        char pattern[] = "/tmp/vantor-shell-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "assets" / "scenes");
        std::filesystem::create_directories(root_ / "assets" / "Texts");
        std::filesystem::create_directories(root_ / "files");
        std::ofstream(root_ / "assets" / "animations.json") << "{}";
        DataController::destroyInstance();
        DataController::setDataDirectory((root_ / "files").string());
        EngineConfig config;
        config.assetDir = (root_ / "assets").string();
        config.audio = &audio;
        engine = std::make_unique<Engine>(config);
        registerBuiltinComponents(*engine);
        registerShell(*engine);
    }
    ~ShellFixture() {
        engine.reset();
        DataController::destroyInstance();
        std::filesystem::remove_all(root_);
    }
    ShellFixture(const ShellFixture&) = delete;
    ShellFixture& operator=(const ShellFixture&) = delete;

    // assets/<relative> with `text` as its content.
    void writeAsset(const std::string& relative, const std::string& text) const {
        std::ofstream(root_ / "assets" / relative) << text;
    }
    void writeScene(const std::string& name, const std::string& json) const {
        writeAsset("scenes/" + name + ".json", json);
    }
    // Loads the scene and runs its first frame (start of every component).
    void open(const std::string& name) {
        if (auto error = engine->loadSceneNow(name)) throw std::runtime_error(*error);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->input().beginFrame();
            engine->step();
        }
    }
    GameData& record() { return DataController::Instance().gameData(); }
    std::filesystem::path saveFile() const { return root_ / "filesData.json"; }

    HeadlessAudio audio;
    std::unique_ptr<Engine> engine;

private:
    std::filesystem::path root_;
};

}  // namespace vantor::testing
