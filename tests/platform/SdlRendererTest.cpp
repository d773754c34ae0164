#include "platform/SdlRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "art/SpriteArt.h"

namespace vantor {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

// SDL's software renderer drawing into a surface of the window's format, as offscreen
// screenshots draw (no video driver needed).
struct OffscreenWindow {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

    OffscreenWindow() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~OffscreenWindow() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    std::vector<uint32_t> pixels() const {
        std::vector<uint32_t> out(static_cast<size_t>(kWidth) * kHeight);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kWidth * 4);
        for (uint32_t& p : out)
            p &= 0xffffff;
        return out;
    }
};

const Rect kPicture{0, 0, kWidth, kHeight};

SpriteDraw draw(const char* sprite, Rect rect, Color tint = {}, float animatedScale = 1) {
    SpriteDraw d;
    d.sprite = sprite;
    d.rect = rect;
    d.tint = tint;
    d.animatedScale = animatedScale;
    return d;
}

// A still frame: an opaque background, panels and runes over it, some translucent.
const std::vector<SpriteDraw> kStillFrame = {
    draw("bg1", kPicture),
    draw("board", {20, 150, 230, 230}),
    draw("cell", {40, 170, 48, 48}),
    draw("cell", {100, 170, 48, 48}, {1, 1, 1, 0.5f}),
    draw("rune03", {40, 170, 48, 48}),
    draw("rune05", {100.4f, 229.6f, 47.5f, 48.2f}, {0.8f, 0.9f, 1, 0.7f}),
};

void render(SdlRenderer& renderer, const std::vector<SpriteDraw>& frame) {
    renderer.beginFrame(kPicture);
    for (const SpriteDraw& d : frame)
        renderer.drawSprite(d);
    renderer.endFrame();
}

// The plain way: clear the window, blend every sprite painted at its size.
std::vector<uint32_t> plainPixels(OffscreenWindow& w, const std::vector<SpriteDraw>& frame) {
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    std::vector<SDL_Texture*> textures;
    for (const SpriteDraw& d : frame) {
        SpriteBitmap b = paintSprite(d.sprite, static_cast<int>(std::lround(d.rect.w)),
                                     static_cast<int>(std::lround(d.rect.h)));
        SDL_Texture* t = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, b.width, b.height);
        SDL_UpdateTexture(t, nullptr, b.pixels.data(), b.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
        SDL_SetTextureColorMod(t, byte(d.tint.r), byte(d.tint.g), byte(d.tint.b));
        SDL_SetTextureAlphaMod(t, byte(d.tint.a));
        SDL_FRect dst{d.rect.x, d.rect.y, d.rect.w, d.rect.h};
        if (d.rotation != 0) {
            SDL_RenderCopyExF(w.renderer, t, nullptr, &dst, d.rotation, nullptr, SDL_FLIP_NONE);
        } else {
            SDL_RenderCopyF(w.renderer, t, nullptr, &dst);
        }
        textures.push_back(t);
    }
    SDL_RenderFlush(w.renderer);
    std::vector<uint32_t> out = w.pixels();
    for (SDL_Texture* t : textures)
        SDL_DestroyTexture(t);
    return out;
}

TEST(SdlRenderer, AStillFrameFromTheLayerShowsThePixelsOfPlainBlendedDrawing) {
    OffscreenWindow w;
    ASSERT_NE(w.renderer, nullptr) << SDL_GetError();
    std::vector<uint32_t> plain = plainPixels(w, kStillFrame);
    // Leave garbage behind: the background alone must cover it, with no clear.
    SDL_SetRenderDrawColor(w.renderer, 200, 40, 90, 255);
    SDL_RenderClear(w.renderer);

    SdlRenderer renderer(w.renderer);
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        // Each frame drawn, as when the window was uncovered in between (a repeated frame is
        // otherwise not drawn at all).
        renderer.redrawNextFrame();
        render(renderer, kStillFrame);
        EXPECT_EQ(w.pixels(), plain);
    }
    // Frames 1 and 2 drew every sprite; from frame 3 the layer stands for them.
    EXPECT_EQ(renderer.stats().layerDraws, kStillFrame.size());
    EXPECT_EQ(renderer.stats().presented, 4);
}

TEST(SdlRenderer, AFrameThatRepeatsTheOneOnScreenIsNeitherDrawnNorPresented) {
    OffscreenWindow w;
    ASSERT_NE(w.renderer, nullptr) << SDL_GetError();
    std::vector<uint32_t> still = plainPixels(w, kStillFrame);
    std::vector<SpriteDraw> moved = kStillFrame;
    moved.back().rect.x += 1;
    std::vector<uint32_t> movedPixels = plainPixels(w, moved);
    SdlRenderer renderer(w.renderer);
    struct Case {
        const char* what;
        const std::vector<SpriteDraw>& frame;
        bool redraw;
        long presented;
        const std::vector<uint32_t>& pixels;
    };
    const Case cases[] = {
        {"the first frame", kStillFrame, false, 1, still},
        {"the same again", kStillFrame, false, 1, still},
        {"and again", kStillFrame, false, 1, still},
        {"a rune moved by a pixel", moved, false, 2, movedPixels},
        {"back where it was", kStillFrame, false, 3, still},
        {"the window lost its pixels", kStillFrame, true, 4, still},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.redraw) {
            // What an uncovered window shows before the game draws again.
            SDL_SetRenderDrawColor(w.renderer, 200, 40, 90, 255);
            SDL_RenderClear(w.renderer);
            renderer.redrawNextFrame();
        }
        render(renderer, c.frame);
        EXPECT_EQ(renderer.stats().presented, c.presented);
        EXPECT_EQ(w.pixels(), c.pixels);
    }
    // The pictures of the frame on screen stay in the cache while it rests.
    for (int i = 0; i < 600; ++i)
        render(renderer, kStillFrame);
    EXPECT_EQ(renderer.stats().presented, 4);
    EXPECT_EQ(renderer.stats().sprites.evictions, 0);
}

TEST(SdlRenderer, AFewSmallChangesRedrawnAloneGiveThePixelsOfTheWholeFrame) {
    OffscreenWindow w;
    ASSERT_NE(w.renderer, nullptr) << SDL_GetError();
    SdlRenderer renderer(w.renderer);
    // A glow under a panel pulses, a rune above it turns, another slides: each frame must look
    // as if drawn whole, though after the first only the changed part is drawn again. Before
    // frame 5 the screen rests for 3 s, and lets go of the frame it kept.
    std::vector<SpriteDraw> draws;
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        if (frame == 5) {
            EXPECT_EQ(renderer.stats().windowTextures, 1);
            for (int i = 0; i < 150; ++i)
                render(renderer, draws);
            EXPECT_EQ(renderer.stats().windowTextures, 0);
        }
        draws = kStillFrame;
        draws.insert(draws.begin() + 2,
                     draw("glow", {60, 190, 90, 90}, {1, 0.9f, 0.5f, 0.3f + 0.08f * frame}));
        draws[5].rotation = 11.0f * frame;
        draws[6].rect.x += 1.5f * frame;
        std::vector<uint32_t> plain = plainPixels(w, draws);
        // Garbage where the comparison was drawn: the renderer must cover all of it.
        SDL_SetRenderDrawColor(w.renderer, 200, 40, 90, 255);
        SDL_RenderClear(w.renderer);
        render(renderer, draws);
        EXPECT_EQ(w.pixels(), plain);
    }
}

TEST(SdlRenderer, APlainColourSpriteIsKeptAsOnePixelAndDrawsTheSamePixels) {
    OffscreenWindow w;
    ASSERT_NE(w.renderer, nullptr) << SDL_GetError();
    // A flash over the whole picture and a tinted plain panel, both blended over the background.
    const std::vector<SpriteDraw> frame = {
        draw("bg1", kPicture),
        draw("white", kPicture, {1, 1, 1, 0.35f}),
        draw("white", {30.5f, 60.2f, 120, 77}, {0.9f, 0.4f, 0.2f, 0.6f}),
    };
    std::vector<uint32_t> plain = plainPixels(w, frame);
    SdlRenderer renderer(w.renderer);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        render(renderer, frame);
        EXPECT_EQ(w.pixels(), plain);
    }
    EXPECT_EQ(renderer.stats().sprites.bytes, size_t{kWidth} * kHeight * 4 + 2 * 4);
}

TEST(SdlRenderer, FontSizesNoLongerDrawnAreClosed) {
    OffscreenWindow w;
    ASSERT_NE(w.renderer, nullptr) << SDL_GetError();
    SdlRenderer renderer(w.renderer);
    // A label shrinking to fit opens a font of every size it passes through.
    renderer.beginFrame(kPicture);
    for (int size = 20; size < 40; ++size) {
        TextDraw t;
        t.text = "1234567";
        t.rect = {0, 0, 200, 60};
        t.pixelSize = static_cast<float>(size);
        renderer.drawText(t);
    }
    renderer.endFrame();
    EXPECT_EQ(renderer.stats().fonts, 20u);
    for (int i = 0; i < 600; ++i)
        render(renderer, {draw("rune01", {10, 10, 40, 40})});
    EXPECT_EQ(renderer.stats().fonts, 0u);
}

TEST(SdlRenderer, OtherFontsLetGoOfTheOpenFontsAndTheTextsMadeWithTheOldOnes) {
    OffscreenWindow w;
    ASSERT_NE(w.renderer, nullptr) << SDL_GetError();
    SdlRenderer renderer(w.renderer);
    const FontFiles installed = locateFonts();
    ASSERT_FALSE(installed.regular.empty()) << "fonts-nanum is one of the packages";
    TextDraw t;
    t.text = "한글 Vantor Runes";
    t.rect = {0, 0, 500, 60};
    t.pixelSize = 24;
    auto drawOnce = [&] {
        renderer.beginFrame(kPicture);
        renderer.drawText(t);
        renderer.endFrame();
    };
    drawOnce();
    EXPECT_EQ(renderer.stats().texts, 1u);
    EXPECT_EQ(renderer.stats().fonts, 1u);

    // Fonts that cannot be opened draw nothing: the texts of the old fonts are gone too.
    renderer.useFonts({"/nonexistent/regular.ttf", ""});
    EXPECT_EQ(renderer.stats().texts, 0u);
    EXPECT_EQ(renderer.stats().fonts, 0u);
    drawOnce();
    EXPECT_EQ(renderer.stats().texts, 0u);

    // Fonts that open draw the text again.
    renderer.useFonts(installed);
    drawOnce();
    EXPECT_EQ(renderer.stats().texts, 1u);
    EXPECT_EQ(renderer.stats().fonts, 1u);
}

TEST(SdlRenderer, ASpriteScaledByAnAnimationIsPaintedOnce) {
    OffscreenWindow w;
    ASSERT_NE(w.renderer, nullptr) << SDL_GetError();
    SdlRenderer renderer(w.renderer);
    // A merge pop: 0.6 up to 1.28 and back to 1 of a 96-pixel rune.
    for (int i = 0; i < 20; ++i) {
        float scale = i < 14 ? 0.6f + 0.68f * static_cast<float>(i) / 13 : 1.28f - 0.04f * (i - 13);
        float side = 96 * scale;
        render(renderer, {draw("rune04", {100 - side / 2, 200 - side / 2, side, side}, {}, scale)});
    }
    SdlRenderer::Stats s = renderer.stats();
    EXPECT_EQ(s.sprites.textures, 1u);
    // Painted at 1.5 times its size at rest: 144 x 144 pixels.
    EXPECT_EQ(s.sprites.bytes, 144u * 144 * 4);
    render(renderer, {draw("rune04", {52, 152, 96, 96})});  // at rest: its exact picture
    EXPECT_EQ(renderer.stats().sprites.textures, 2u);
}

TEST(SdlRenderer, AScreenAtRestClosesItsFontsAndItsLabelsStillShowAfterIt) {
    OffscreenWindow w;
    ASSERT_NE(w.renderer, nullptr) << SDL_GetError();
    SdlRenderer renderer(w.renderer);
    TextDraw label;
    label.text = "Gift!";
    label.rect = {20, 300, 200, 60};
    label.pixelSize = 30;
    SpriteDraw rune = draw("rune01", {10, 10, 40, 40});
    auto frame = [&](float runeX) {
        rune.rect.x = runeX;
        renderer.beginFrame(kPicture);
        renderer.drawSprite(rune);
        renderer.drawText(label);
        renderer.endFrame();
    };
    frame(10);
    EXPECT_EQ(renderer.stats().fonts, 1u);
    for (int i = 0; i < 30; ++i)
        frame(10);
    EXPECT_FALSE(renderer.stats().resting);
    EXPECT_EQ(renderer.stats().fonts, 1u);
    for (int i = 0; i < 40; ++i)
        frame(10);
    EXPECT_TRUE(renderer.stats().resting);
    EXPECT_EQ(renderer.stats().fonts, 0u);
    std::vector<uint32_t> atRest = w.pixels();
    // The rune moves away and back: the label is drawn again from its kept texture, no font
    // opened, and the picture is the one from before the rest.
    frame(60);
    frame(10);
    EXPECT_FALSE(renderer.stats().resting);
    EXPECT_EQ(renderer.stats().fonts, 0u);
    EXPECT_EQ(w.pixels(), atRest);
}

TEST(SdlRenderer, TheLastScreensPicturesGoASecondAfterTheNextScreenShows) {
    OffscreenWindow w;
    ASSERT_NE(w.renderer, nullptr) << SDL_GetError();
    SdlRenderer renderer(w.renderer);
    render(renderer, {draw("bg1", kPicture), draw("rune01", {10, 10, 40, 40})});
    EXPECT_EQ(renderer.stats().sprites.textures, 2u);
    renderer.screenChanged();
    // The next screen keeps the background and draws a rune of its own.
    const std::vector<SpriteDraw> next = {draw("bg1", kPicture), draw("rune05", {60, 60, 40, 40})};
    for (int i = 0; i < 40; ++i)
        render(renderer, next);
    EXPECT_EQ(renderer.stats().sprites.textures, 3u);
    for (int i = 0; i < 20; ++i)
        render(renderer, next);
    EXPECT_EQ(renderer.stats().sprites.textures, 2u);
    EXPECT_EQ(renderer.stats().sprites.evictions, 1);
}

TEST(SdlRenderer, TheSpriteCacheStaysWithinItsBound) {
    OffscreenWindow w;
    ASSERT_NE(w.renderer, nullptr) << SDL_GetError();
    constexpr size_t kBound = 256 * 1024;
    SdlRenderer renderer(w.renderer, kBound);
    size_t largestFrame = 0;
    for (int i = 0; i < 60; ++i) {
        // A new size every frame, 64 to 123 pixels: 16 to 60 KiB each.
        float side = 64.0f + static_cast<float>(i);
        render(renderer, {draw("rune01", {10, 10, side, side})});
        largestFrame = std::max(largestFrame, static_cast<size_t>(side * side * 4));
        EXPECT_LE(renderer.stats().sprites.bytes, kBound + largestFrame);
    }
    EXPECT_GT(renderer.stats().sprites.evictions, 0);
}

}  // namespace
}  // namespace vantor
