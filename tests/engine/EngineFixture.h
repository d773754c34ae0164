#pragma once
// An engine with headless audio and the built-in widgets, and scenes built from JSON text.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Audio.h"
#include "engine/BuiltinComponents.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"

namespace vantor::testing {

struct EngineFixture {
    HeadlessAudio audio;
    std::unique_ptr<Engine> engine;

    EngineFixture() {
        EngineConfig config;
        config.assetDir = VANTOR_TEST_ASSETS;
        config.audio = &audio;
        engine = std::make_unique<Engine>(config);
        registerBuiltinComponents(*engine);
    }

    // Replaces the current scene with one built from `json` (objects and templates).
    Scene& sceneFrom(const std::string& json) {
        engine->loadSceneNow("__missing_scene__");  // an empty scene (its file does not exist)
        auto error = SceneLoader::loadJson(*engine->scene(), nlohmann::json::parse(json));
        if (error) throw std::runtime_error(*error);
        engine->flushAwake();
        return *engine->scene();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->input().beginFrame();
            engine->step();
        }
    }
};

}  // namespace vantor::testing
