#pragma once
// The desktop front end: an SDL2 window (540 x 960, resizable, letterboxed to 9:16), its
// renderer and audio, the 50-frames-per-second loop on real time, mouse, touch and keyboard
// input, and the app events (background, foreground, closing).

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

class Audio;
class Engine;
class SdlAudio;
class SdlRenderer;

class SdlPlatform {
public:
    // offscreen: no visible window (SDL's offscreen driver, software rendering).
    SdlPlatform(int width, int height, bool offscreen);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Empty when the window, renderer and audio are up; else what went wrong.
    const std::string& error() const { return error_; }
    Audio& audio();

    // Runs the real-time loop until the window is closed or the engine asks to quit.
    void run(Engine& engine);
    // One pass of that loop: reads the events, runs the frames real time asks for and draws;
    // false once the engine asks to quit. The browser calls it from its animation frame.
    bool runOnce(Engine& engine);
    // How long the loop may sleep before the next frame is due.
    std::chrono::duration<double> untilNextFrame() const;
    // Draws the current frame and writes it as a PNG; false (and a message) on failure.
    bool screenshot(Engine& engine, const std::string& path, std::string& message);
    // Draws the current frame (the window's size followed).
    void render(Engine& engine);
    // The renderer's figures as read-only fields: "Renderer.spriteCacheBytes", ".spriteCacheLimit",
    // ".spriteTextures", ".spriteEvictions", ".layerDraws".
    void publishRendererFields(Engine& engine);
    const SdlRenderer& drawer() const;
    SdlRenderer& drawer();

private:
    void translate(const SDL_Event& event, Engine& engine);
    // Starts or stops SDL's text input as a text field gains or loses the focus.
    void followTextInput(Engine& engine);
    // Hands memory the game has let go of back to the system after a screen changed.
    void giveBackFreedMemory(const Engine& engine);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
    std::unique_ptr<SdlAudio> audio_;
    std::string error_;
    bool backgrounded_ = false;
    bool textInput_ = false;
    // The loop's state between passes.
    bool looping_ = false;
    std::chrono::steady_clock::time_point last_;
    double lag_ = 0;
    std::vector<SDL_Event> pending_;
    std::string trimmedScene_;
    size_t heldSinceTrim_ = 0;  // the most the renderer's caches held since the last trim
    bool trimmedAtRest_ = false;
    int framesNotLooked_ = 0;  // frames stepped at rest without drawing
};

}  // namespace vantor
