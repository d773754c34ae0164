// A rendered frame of the Game scene while 16 runes slide (SDL's offscreen driver, software
// renderer, 540 x 960), beside its baseline: a hand-written SDL loop in this binary that draws
// the same sprites and texts at the same sizes, each painted once beforehand, the plain way
// (clear, blend every texture, present).

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/SpriteArt.h"
#include "bench/OffscreenGame.h"
#include "board/BoardNotation.h"
#include "board/GameManager.h"
#include "board/Moving.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SceneRenderer.h"
#include "platform/FontLocator.h"
#include "platform/SdlRenderer.h"
#include "platform/StaticLayer.h"

namespace vantor {
namespace {

// Every cell holds a rune that slides towards a far cell, `along` (0 to 1) of the way there, so
// that consecutive frames show the runes at different places, as play does.
void startSixteenSlides(float along) {
    // The Game scene must already be loaded, since the instance is dereferenced unchecked.
    GameManager& game = *GameManager::instance;
    setBoard(game, "0 1 2 3 / 4 5 6 7 / 8 9 10 0 / 1 2 3 4");
    for (auto& column : game.board.Square) {
        for (GameObject* rune : column) {
            if (auto* moving = rune->getComponent<Moving>()) {
                // Maps 0 to 1 onto x from -3 to 3, so 0.25 starts a rune at -1.5. The target stays
                // at 3, which leaves a shorter slide the larger the value is.
                rune->setLocalPosition({-3 + 6 * along, 0, 0});
                moving->move = true;
                moving->_x2 = 3;
                moving->_y2 = 0;
            }
        }
    }
}

// Loads the scene and runs 110 frames in the constructor, so this start-up work falls outside the
// timed loops.
struct SlidingGame : OffscreenGame {
    SlidingGame() {
        engine().loadSceneNow("Game");
        for (int i = 0; i < 110; ++i)
            frame();
        Log::clearHistory();
    }
};

void BM_RenderedGameFrameWhile16RunesSlide(benchmark::State& state) {
    SlidingGame g;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The start position cycles through 20 values, 0, 0.05 and so on up to 0.95, then begins
        // again at 0. Setting up the board is kept out of the timing.
        startSixteenSlides(static_cast<float>(frame++ % 20) / 20);
        state.ResumeTiming();
        // The timed part is one fixed step of the game plus drawing and presenting it.
        g.frame();
    }
    SdlRenderer::Stats s = g.platform().drawer().stats();
    state.counters["sprite_MiB"] = static_cast<double>(s.sprites.bytes) / (1 << 20);
    state.counters["layer_draws"] = static_cast<double>(s.layerDraws);
}
BENCHMARK(BM_RenderedGameFrameWhile16RunesSlide)->Unit(benchmark::kMillisecond);

// Keeps what one frame drew, in order.
struct RecordingRenderer : Renderer {
    Rect picture;
    std::vector<DrawCommand> draws;
    void beginFrame(Rect p) override { picture = p; }
    void drawSprite(const SpriteDraw& d) override { draws.emplace_back(d); }
    void drawText(const TextDraw& d) override { draws.emplace_back(d); }
    void endFrame() override {}
};

// Plays the game up to one sliding frame and sends its draw calls to the recorder instead of SDL.
// The game is destroyed on return, which closes its platform before the baseline starts SDL for
// itself. Both counts are reset here, so the caller's starting values do not matter.
std::vector<DrawCommand> recordSlidingFrame(int& sprites, int& texts) {
    SlidingGame g;
    startSixteenSlides(0.25f);
    g.step();
    RecordingRenderer recorder;
    renderScene(g.engine(), recorder);
    sprites = texts = 0;
    for (const DrawCommand& d : recorder.draws)
        ++(std::holds_alternative<SpriteDraw>(d) ? sprites : texts);
    return recorder.draws;
}

Uint8 byte(float v) {
    // Adding 0.5 before the cast rounds to the nearest value: 0.5 becomes 127.5 + 0.5 = 128.
    // Clamping first keeps the result within 0 to 255.
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The baseline: SDL and SDL_ttf used directly, every texture made before the loop.
void BM_HandWrittenSdlLoopSameSprites(benchmark::State& state) {
    int spriteCount = 0, textCount = 0;
    std::vector<DrawCommand> draws = recordSlidingFrame(spriteCount, textCount);

    useOffscreenDrivers();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) throw std::runtime_error(SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("baseline", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // One font per pixel size and weight, so texts that share both open the file once.
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    FontFiles files = locateFonts();
    const std::string &regular = files.regular, &bold = files.bold;

    // One prepared draw: the whole texture goes into dst, coloured by tint. The textures are owned
    // by this benchmark and destroyed after the loop.
    struct Copy {
        SDL_Texture* texture;
        SDL_FRect dst;
        SDL_Color tint;
    };
    std::vector<Copy> copies;
    for (const DrawCommand& d : draws) {
        if (const auto* s = std::get_if<SpriteDraw>(&d)) {
            // The bitmap is painted at the rounded on-screen size, so a width of 30.6 gives 31
            // pixels and the copy needs hardly any scaling.
            SpriteBitmap b = paintSprite(s->sprite, static_cast<int>(std::lround(s->rect.w)),
                                         static_cast<int>(std::lround(s->rect.h)));
            // Unknown names and sizes that round to zero yield no pixels and are left out.
            if (b.empty()) continue;
            SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STATIC, b.width, b.height);
            // The rows have no padding, so the pitch is four bytes per pixel times the width.
            SDL_UpdateTexture(t, nullptr, b.pixels.data(), b.width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            // The fill shortens the drawn width only: 0.25 of a 200 pixel sprite covers 50 pixels
            // from its left edge.
            float fill = std::clamp(s->fill, 0.0f, 1.0f);
            copies.push_back(
                {t,
                 {s->rect.x, s->rect.y, s->rect.w * fill, s->rect.h},
                 {byte(s->tint.r), byte(s->tint.g), byte(s->tint.b), byte(s->tint.a)}});
        } else {
            const auto& text = std::get<TextDraw>(d);
            int size = std::clamp(static_cast<int>(std::lround(text.pixelSize)), 4, 400);
            // A reference into the map, so a newly opened font is stored for the next text. A
            // failed open leaves null there and the text is skipped.
            TTF_Font*& font = fonts[{size, text.bold}];
            if (!font) font = TTF_OpenFont((text.bold ? bold : regular).c_str(), size);
            if (!font) continue;
            // Rendered in white because the tint is multiplied in later, which then gives exactly
            // the text's colour. A wrap width of 0 breaks lines only at newlines.
            SDL_Surface* surface =
                TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), {255, 255, 255, 255}, 0);
            if (!surface) continue;
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
            // Centres the text in its rectangle: 100 pixels of text in a 200 wide box at x = 10
            // start at 60. Rounding the position below keeps the glyphs on whole pixels.
            float x = text.rect.x + (text.rect.w - static_cast<float>(surface->w)) / 2;
            float y = text.rect.y + (text.rect.h - static_cast<float>(surface->h)) / 2;
            copies.push_back(
                {t,
                 {std::round(x), std::round(y), static_cast<float>(surface->w),
                  static_cast<float>(surface->h)},
                 {byte(text.color.r), byte(text.color.g), byte(text.color.b), byte(text.color.a)}});
            SDL_FreeSurface(surface);
        }
    }

    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Copies follow the recorded order, so later draws cover earlier ones as in the game's
        // frame.
        for (const Copy& c : copies) {
            SDL_SetTextureColorMod(c.texture, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(c.texture, c.tint.a);
            SDL_RenderCopyF(renderer, c.texture, nullptr, &c.dst);
        }
        SDL_RenderPresent(renderer);
    }
    // These count the recorded draws, including any skipped while the textures were made.
    state.counters["sprites"] = spriteCount;
    state.counters["texts"] = textCount;

    // Textures go before their renderer, because destroying the renderer frees them too and would
    // leave these pointers dangling. Fonts likewise have to be closed before TTF_Quit.
    for (const Copy& c : copies)
        SDL_DestroyTexture(c.texture);
    for (auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
}
BENCHMARK(BM_HandWrittenSdlLoopSameSprites)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor
