#pragma once
// The game drawn on SDL's offscreen driver with the software renderer at 540 x 960, as the
// benchmarks run it: the desktop platform, the engine and the game's setup as main wires them
// (without the online services), in a throw-away data directory.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "platform/SdlPlatform.h"

namespace vantor {

// Asks SDL for the offscreen video driver and the dummy audio driver unless the caller chose.
void useOffscreenDrivers();

// Resident memory of this process now, in bytes (0 where /proc is missing).
size_t residentBytes();

class OffscreenGame {
public:
    OffscreenGame();
    ~OffscreenGame();
    OffscreenGame(const OffscreenGame&) = delete;
    OffscreenGame& operator=(const OffscreenGame&) = delete;

    Engine& engine() { return *engine_; }
    SdlPlatform& platform() { return *platform_; }
    void step();    // one fixed step of the game
    void render();  // draws and presents the current frame
    void frame() {
        step();
        render();
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<SdlPlatform> platform_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace vantor
