#pragma once
// Draws through the SDL renderer: sprites painted by the game's own art (cached as textures,
// bounded in bytes), text with SDL_ttf (cached per string and size). At rest a sprite is drawn
// from a picture painted at exactly its size; while an animation scales it, from one look
// painted once and scaled by the renderer. Opaque pictures are copied without blending, the
// window is not cleared under an opaque full-screen background, and the draws that repeat from
// frame to frame are shown from one cached layer.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "engine/Renderer.h"
#include "platform/FontLocator.h"
#include "platform/SpriteCache.h"
#include "platform/StaticLayer.h"

namespace vantor {

struct SpriteBitmap;

class SdlRenderer : public Renderer, private LayerPainter {
public:
    static constexpr size_t kDefaultSpriteCacheBytes = size_t{32} << 20;

    explicit SdlRenderer(SDL_Renderer* renderer,
                         size_t spriteCacheBytes = kDefaultSpriteCacheBytes);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Rect picture) override;
    void drawSprite(const SpriteDraw& draw) override;
    void drawText(const TextDraw& draw) override;
    float textWidth(const TextDraw& draw) override;
    void endFrame() override;
    // The next frame is drawn and presented even if it is the same as the one on screen (the
    // window was uncovered or resized; its pixels are to be read).
    void redrawNextFrame() {
        onScreenValid_ = false;
        resting_ = false;
    }
    // The game went on to another screen: the pictures it has not drawn a second later (the
    // last screen's) are let go of then, rather than after the usual five seconds.
    void screenChanged() { screenChangedFrame_ = frame_; }

    struct Stats {
        SpriteCache::Stats sprites;
        size_t texts = 0;
        size_t textBytes = 0;
        size_t fonts = 0;        // open, one per size and weight
        size_t layerDraws = 0;   // draws the static layer stood for in the last frame
        long presented = 0;      // frames drawn and presented (a repeated frame is not)
        int windowTextures = 0;  // full-window textures kept (the static layer, the frame)
        bool resting = false;    // nothing has changed for a second
    };
    Stats stats() const;
    // Bytes of pictures and labels kept (as in stats(), without counting them one by one).
    size_t cachedBytes() const { return sprites_.bytes() + textBytes_; }
    bool resting() const { return resting_; }
    // Texts from now on in these fonts (the browser's full fonts, once they have arrived): the
    // open fonts and the texts made with the old ones are let go of.
    void useFonts(const FontFiles& files);

private:
    // LayerPainter
    void drawDirect(const DrawCommand& command) override;
    bool paintLayer(const std::vector<DrawCommand>& commands) override;
    void showLayer() override;

    // Which picture a draw wants and the size to paint it at.
    struct PaintOrder {
        SpriteCache::Key key;
        int width = 0, height = 0;
        float step = 1;  // looks: the scale painted at
    };
    static PaintOrder orderFor(const SpriteDraw& draw);
    const SpriteCache::Entry* cached(const PaintOrder& order);
    const SpriteCache::Entry* store(const PaintOrder& order, const SpriteBitmap& bitmap);
    const SpriteCache::Entry* sprite(const SpriteDraw& draw);
    void paintMissing();
    void keepOnScreenInUse();
    // Waits until the frame last presented is drawn, so that at most one frame is queued.
    void waitForFrameOnScreen();
    // Where this frame differs from the one on screen, when only a few sprites changed.
    std::optional<SDL_Rect> changedRegion() const;
    // Draws the frame into the frame texture (only `region` again when it holds the frame on
    // screen) and shows it. false: this renderer cannot, nothing was drawn.
    bool drawThroughFrameTexture(const SDL_Rect& region);
    void age();  // lets go of what the last frames did not use
    void comeToRest();
    void executeSprite(const SpriteDraw& draw);
    void executeText(const TextDraw& draw);
    // Called before the first draw into the current target: clears it unless the draw is an
    // opaque copy covering the whole picture.
    void prepareTarget(const SDL_FRect* opaqueCover);
    TTF_Font* font(int pixelSize, bool bold);
    SDL_Texture* textTexture(const std::string& text, int pixelSize, bool bold, bool outline,
                             int& w, int& h);
    void drawRadial(SDL_Texture* texture, const SDL_FRect& dst, float fill, SDL_Color tint);
    void logCacheSize();
    void closeUnusedFonts();
    void dropFontsAndTexts();

    SDL_Renderer* renderer_;
    std::string fontPath_;
    std::string boldFontPath_;
    bool fontsLocated_ = false;
    SpriteCache sprites_;
    struct OpenFont {
        TTF_Font* font;
        long lastUsed;
    };
    // Each size is a font of its own; a size not used for a while (a label that shrank to fit,
    // a panel closed) is closed again.
    std::map<std::pair<int, bool>, OpenFont> fonts_;
    struct CachedText {
        SDL_Texture* texture;
        int w, h;
        long lastUsed;
    };
    std::map<std::tuple<std::string, int, bool, bool>, CachedText> texts_;
    size_t textBytes_ = 0;
    long frame_ = 0;
    long lastCacheLog_ = -1000000;
    size_t lastLoggedBytes_ = 0;

    SDL_Rect picture_{};
    bool targetPrepared_ = false;
    std::vector<DrawCommand> frameDraws_;
    StaticLayer layer_;
    SDL_Texture* layerTexture_ = nullptr;
    int layerWidth_ = 0;
    int layerHeight_ = 0;
    size_t layerDrawsShown_ = 0;
    // The frame last presented: a frame that repeats it is neither drawn nor presented.
    std::vector<DrawCommand> onScreen_;
    SDL_Rect onScreenPicture_{};
    size_t onScreenLayerDraws_ = 0;
    bool onScreenValid_ = false;
    long presented_ = 0;
    long presentedFrame_ = 0;
    long changedFrame_ = 0;  // the last frame drawn (not repeated)
    long screenChangedFrame_ = -1;
    bool resting_ = false;
    // The frame on screen, kept while a few small things change from frame to frame.
    SDL_Texture* frameTexture_ = nullptr;
    bool frameTextureHolds_ = false;
};

}  // namespace vantor
