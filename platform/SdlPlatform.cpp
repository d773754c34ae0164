#include "platform/SdlPlatform.h"

#include <cairo.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneRenderer.h"
#include "platform/SdlAudio.h"
#include "platform/SdlRenderer.h"

namespace vantor {
namespace {

// Works on key codes, which follow the keyboard layout, not on physical positions. Keys without a
// meaning in the game give nullopt and are ignored by the caller.
std::optional<Key> keyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_UP:
        case SDLK_w:
            return Key::Up;
        case SDLK_DOWN:
        case SDLK_s:
            return Key::Down;
        case SDLK_LEFT:
        case SDLK_a:
            return Key::Left;
        case SDLK_RIGHT:
        case SDLK_d:
            return Key::Right;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_1:
        case SDLK_KP_1:
            return Key::Digit1;
        case SDLK_2:
        case SDLK_KP_2:
            return Key::Digit2;
        case SDLK_3:
        case SDLK_KP_3:
            return Key::Digit3;
        case SDLK_4:
        case SDLK_KP_4:
            return Key::Digit4;
        default:
            return std::nullopt;
    }
}

// While a text field has the focus, letters are text (W is no swipe) and the editing keys edit;
// held keys repeat, as they do in every text box.
void translateEditingKey(const SDL_KeyboardEvent& key, Input& input) {
    const bool command = (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    // The paste shortcut ends here even when there is no clipboard text, so V with Ctrl or the GUI
    // key is never treated as anything else.
    if (command && key.keysym.sym == SDLK_v) {
        if (char* clip = SDL_GetClipboardText()) {
            input.textPasted(clip);
            // SDL allocated this text, so it must go back through SDL_free.
            SDL_free(clip);
        }
        return;
    }
    std::optional<Key> edit;
    switch (key.keysym.sym) {
        case SDLK_BACKSPACE:
            edit = Key::Backspace;
            break;
        case SDLK_DELETE:
            edit = Key::Delete;
            break;
        case SDLK_LEFT:
            edit = Key::Left;
            break;
        case SDLK_RIGHT:
            edit = Key::Right;
            break;
        case SDLK_HOME:
            edit = Key::Home;
            break;
        case SDLK_END:
            edit = Key::End;
            break;
        case SDLK_TAB:
            edit = Key::Tab;
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            edit = Key::Enter;
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            edit = Key::Back;
            break;
        default:
            break;
    }
    // Tab, Enter, Home, End and Back act once per press however long they are held; only deleting
    // and moving the cursor repeat.
    const bool repeats =
        edit == Key::Backspace || edit == Key::Delete || edit == Key::Left || edit == Key::Right;
    if (edit && (key.repeat == 0 || repeats)) input.keyPressed(*edit);
}

}  // namespace

SdlPlatform::SdlPlatform(int width, int height, bool offscreen) {
#ifdef __GLIBC__
    // Textures and sound clips are large blocks made and freed as screens and music change. A
    // fixed threshold keeps each in a mapping of its own, so freeing one gives the memory back;
    // glibc would otherwise raise the threshold at the first such free and keep them in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Each thread that allocates (the renderer's, the painters', the embedded server's) would
    // get a heap of its own, each keeping what it freed; a few shared ones keep less.
    mallopt(M_ARENA_MAX, 2);
#endif
    if (offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    // Touches are read as touches; the mouse as the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        // A machine without sound still plays.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error_ = std::string("SDL could not start: ") + SDL_GetError();
            return;
        }
    }
    Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (offscreen ? SDL_WINDOW_HIDDEN : 0);
    window_ = SDL_CreateWindow("Vantor Runes", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, flags);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    renderer_ = SDL_CreateRenderer(
        window_, -1,
        offscreen ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("cannot create a renderer: ") + SDL_GetError();
        return;
    }
    drawer_ = std::make_unique<SdlRenderer>(renderer_);
    audio_ = std::make_unique<SdlAudio>();
    // Text input (and an input method's window) only while a text field has the focus.
    SDL_StopTextInput();
}

// Called after each step. The remembered state means SDL is told only about changes, not in each
// step. It starts as false, which matches the stop call at the end of construction.
void SdlPlatform::followTextInput(Engine& engine) {
    const bool wanted = engine.textInputActive();
    if (wanted == textInput_) return;
    textInput_ = wanted;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// The order matters: the audio device closes first, then the drawer frees textures that belong to
// the renderer, then renderer and window go, and SDL itself shuts down last. The tests for null
// cover a construction that stopped early.
SdlPlatform::~SdlPlatform() {
    audio_.reset();
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

// Valid only after a construction without error, as there is no audio object otherwise. A missing
// sound device is no error here: the object exists and stays silent.
Audio& SdlPlatform::audio() {
    return *audio_;
}

void SdlPlatform::publishRendererFields(Engine& engine) {
    // The callbacks keep a pointer to this platform and read the figures anew at each call, so the
    // platform must outlive their use.
    engine.addFieldProvider("Renderer", [this](FieldTable& table) {
        auto number = [](auto value) { return std::to_string(value); };
        table.addReadOnly("spriteCacheBytes",
                          [this, number] { return number(drawer_->stats().sprites.bytes); });
        table.addReadOnly("spriteCacheLimit",
                          [this, number] { return number(drawer_->stats().sprites.limit); });
        table.addReadOnly("spriteTextures",
                          [this, number] { return number(drawer_->stats().sprites.textures); });
        table.addReadOnly("spriteEvictions",
                          [this, number] { return number(drawer_->stats().sprites.evictions); });
        table.addReadOnly("layerDraws",
                          [this, number] { return number(drawer_->stats().layerDraws); });
    });
}

// Like audio(), this needs a construction that ended without error.
const SdlRenderer& SdlPlatform::drawer() const {
    return *drawer_;
}

SdlRenderer& SdlPlatform::drawer() {
    return *drawer_;
}

void SdlPlatform::translate(const SDL_Event& event, Engine& engine) {
    Input& input = engine.input();
    auto toPicture = [&](float wx, float wy) {
        // Mouse positions come in window points; the renderer draws in pixels.
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        float sx = static_cast<float>(pw) / static_cast<float>(ww);
        float sy = static_cast<float>(ph) / static_cast<float>(wh);
        return engine.windowToPicture({wx * sx, wy * sy});
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                input.mousePressed(toPicture(static_cast<float>(event.button.x),
                                             static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                input.mouseReleased(toPicture(static_cast<float>(event.button.x),
                                              static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            input.mouseMoved(
                toPicture(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            Touch t;
            t.id = static_cast<int>(event.tfinger.fingerId);
            t.position = toPicture(event.tfinger.x * static_cast<float>(ww),
                                   event.tfinger.y * static_cast<float>(wh));
            if (event.type == SDL_FINGERUP) {
                input.touchChanged(t);
                input.touchEnded(t.id);
            } else {
                t.phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began : TouchPhase::Moved;
                input.touchChanged(t);
            }
            break;
        }
        case SDL_KEYDOWN:
            if (engine.textInputActive()) {
                translateEditingKey(event.key, input);
            } else if (event.key.repeat == 0) {
                if (auto key = keyFor(event.key.keysym.sym)) input.keyPressed(*key);
            }
            break;
        case SDL_TEXTINPUT:
            if (engine.textInputActive()) input.textCommitted(event.text.text);
            break;
        case SDL_TEXTEDITING:
            if (engine.textInputActive()) input.textComposing(event.edit.text);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            drawer_->redrawNextFrame();
            break;
        case SDL_WINDOWEVENT:
            // Uncovered, resized or shown again: the window's pixels may be gone.
            drawer_->redrawNextFrame();
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (!backgrounded_) {
                        backgrounded_ = true;
                        engine.notifyApplicationPause(true);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (backgrounded_) {
                        backgrounded_ = false;
                        engine.notifyApplicationPause(false);
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_QUIT:
            engine.requestQuit();
            break;
        default:
            break;
    }
}

void SdlPlatform::render(Engine& engine) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The output size is compared at each draw, so a resize needs no event of its own. The engine
    // learns the new size before the scene is drawn with it.
    if (w != static_cast<int>(engine.screenSize().x) ||
        h != static_cast<int>(engine.screenSize().y)) {
        engine.setScreenSize(w, h);
    }
    renderScene(engine, *drawer_);
}

void SdlPlatform::run(Engine& engine) {
    while (runOnce(engine))
        std::this_thread::sleep_for(untilNextFrame());
    engine.notifyApplicationQuit();
}

std::chrono::duration<double> SdlPlatform::untilNextFrame() const {
    // The loop wakes when a frame is due, not more often: a screen at rest costs a wake-up
    // a frame.
    using Clock = std::chrono::steady_clock;
    const double since = std::chrono::duration<double>(Clock::now() - last_).count();
    return std::chrono::duration<double>(std::max(0.0, Engine::kFrameSeconds - lag_ - since));
}

bool SdlPlatform::runOnce(Engine& engine) {
    using Clock = std::chrono::steady_clock;
    if (!looping_) {
        looping_ = true;
        last_ = Clock::now();
        render(engine);
    }
    if (engine.quitRequested()) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        pending_.push_back(event);
    auto now = Clock::now();
    double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    // After a stall (a debugger, a dragged window) do not race to catch up.
    lag_ = std::min(lag_ + elapsed, 0.25);
    bool stepped = false;
    while (lag_ >= Engine::kFrameSeconds) {
        lag_ -= Engine::kFrameSeconds;
        engine.input().beginFrame();
        if (!stepped) {
            for (const SDL_Event& e : pending_)
                translate(e, engine);
            pending_.clear();
        }
        engine.setUnscaledDeltaTime(static_cast<float>(stepped ? 0.0 : elapsed));
        engine.step();
        followTextInput(engine);
        stepped = true;
        if (engine.quitRequested()) return false;
    }
    if (stepped) {
        // A screen at rest is looked at ten times a second, not fifty: the first change after a
        // rest shows up to 0.1 s late (nothing moved for a second before it), the player's
        // touches at once.
        constexpr int kRestingLookFrames = 5;
        const bool look = !drawer_->resting() || engine.input().idleFrames() == 0 ||
                          ++framesNotLooked_ >= kRestingLookFrames;
        if (look) {
            framesNotLooked_ = 0;
            render(engine);
            giveBackFreedMemory(engine);
        }
    }
    return true;
}

void SdlPlatform::giveBackFreedMemory(const Engine& engine) {
#ifdef __GLIBC__
    // What is freed stays with the allocator until it is trimmed. A screen left behind (its
    // objects as the next one loads, its pictures once they age out of the caches) is handed
    // back to the system when it has gone, and what drawing took when the screen comes to rest.
    constexpr size_t kTrimAfterBytes = size_t{1} << 20;
    const size_t held = drawer_->cachedBytes();
    const bool sceneChanged = engine.sceneName() != trimmedScene_;
    if (sceneChanged) drawer_->screenChanged();
    const bool cameToRest = drawer_->resting() && !trimmedAtRest_;
    trimmedAtRest_ = drawer_->resting();
    if (sceneChanged || cameToRest || held + kTrimAfterBytes < heldSinceTrim_) {
        malloc_trim(0);
        trimmedScene_ = engine.sceneName();
        heldSinceTrim_ = held;
    }
    heldSinceTrim_ = std::max(heldSinceTrim_, held);
#else
    (void)engine;
#endif
}

bool SdlPlatform::screenshot(Engine& engine, const std::string& path, std::string& message) {
    drawer_->redrawNextFrame();
    render(engine);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_flush(surface);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                  cairo_image_surface_get_data(surface),
                                  cairo_image_surface_get_stride(surface));
    cairo_surface_mark_dirty(surface);
    bool ok = rc == 0;
    if (!ok) {
        message = std::string("cannot read the picture: ") + SDL_GetError();
    } else if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        message = "cannot write " + path;
        ok = false;
    }
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace vantor
