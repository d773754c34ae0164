/*
 * Builds a complete game without a visible window, steps and renders it on request, and removes
 * its files afterwards. Construction goes from drivers to data directory, platform, engine and
 * game setup, each relying on the ones before, and a platform or setup error is thrown as an
 * exception.
 */
#include "bench/OffscreenGame.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "app/DataController.h"
#include "engine/Log.h"
#include "platform/GameSetup.h"

namespace vantor {

void useOffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

size_t residentBytes() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    int read = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    // The second statm field counts resident pages, hence the multiplication by the page size.
    return read == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

OffscreenGame::OffscreenGame() {
    // SDL reads these variables when it starts, so they must be set before the platform is
    // created.
    useOffscreenDrivers();
    std::string name = "vantor-bench-";
    name.append(std::to_string(::getpid()));
    dir_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir_);
    Log::setStderr(false);
    DataController::destroyInstance();
    DataController::setDataDirectory((dir_ / "data").string());
    platform_ = std::make_unique<SdlPlatform>(540, 960, true);
    if (!platform_->error().empty()) throw std::runtime_error(platform_->error());
    EngineConfig config;
    config.assetDir = VANTOR_TEST_ASSETS;
    config.dataDir = (dir_ / "data").string();
    config.audio = &platform_->audio();
    engine_ = std::make_unique<Engine>(config);
    engine_->prefs().open((dir_ / "prefs.json").string());
    if (std::string error = installGame(*engine_); !error.empty()) throw std::runtime_error(error);
}

OffscreenGame::~OffscreenGame() {
    // The engine was given a pointer to the platform's audio, so it must go first.
    engine_.reset();
    platform_.reset();
    DataController::destroyInstance();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void OffscreenGame::step() {
    engine_->input().beginFrame();
    engine_->step();
}

void OffscreenGame::render() {
    platform_->render(*engine_);
}

}  // namespace vantor
