#include "platform/SdlRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "art/SpriteArt.h"
#include "engine/Log.h"
#include "engine/TextFit.h"
#include "platform/FontLocator.h"

namespace vantor {
namespace {

// Labels are cheap to make again: past this many bytes, those not drawn in the last frames go.
constexpr size_t kTextCacheBytes = size_t{2} << 20;
constexpr int kMaxTextureSide = 4096;
// A sprite not drawn for 5 s (a screen left behind) is let go of even under the bound, a look
// that animations scale after 1 s.
constexpr long kSpriteMaxAgeFrames = 250;
constexpr long kLookMaxAgeFrames = 50;
// A font size not used for 10 s is closed; a face holds some 100 KiB with its glyphs.
constexpr long kFontMaxAgeFrames = 500;
// Threads that paint the pictures a frame is missing.
constexpr unsigned kPaintThreads = 4;
// The sprite cache's size is logged when it has moved by a mebibyte, at most once in 5 s.
constexpr long kCacheLogFrames = 250;
constexpr size_t kLoggedCacheChange = size_t{1} << 20;

SDL_Color toSdl(Color c) {
    auto byte = [](float v) {
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

bool atRest(float animatedScale) {
    return std::fabs(animatedScale - 1.0f) < 1e-4f;
}

// The scale a look is painted at for a draw at `scale`: a few fixed steps, so a pop from 0.2 to
// 1.28 paints one picture, at 1.5 times the size at rest, and shrinks it.
float paintStep(float scale) {
    static constexpr float kSteps[] = {1.0f, 1.25f, 1.5f, 2.0f, 3.0f, 4.0f};
    for (float step : kSteps) {
        if (scale <= step + 1e-3f) return step;
    }
    return kSteps[std::size(kSteps) - 1];
}

// Large pictures (panels, overlays) pop briefly: their look is painted at the size at rest and
// enlarged by the renderer while they grow, which spares megabytes for a few blurred frames.
constexpr long kLargeLookPixels = 200 * 200;
// A frame whose changes cover at most this share of the picture draws only them again.
constexpr long kChangedRegionShare = 4;
// A screen that has not changed for 1 s comes to rest: it lets go of its full-window textures
// (the static layer, the kept frame: 2 MiB each at 540 x 960) and of the fonts no label needs.
constexpr long kRestingFrames = 50;
// How often a screen at rest marks what it shows as in use and ages the caches.
constexpr long kRestingAgeFrames = 10;

int side(float pixels) {
    return std::clamp(static_cast<int>(std::lround(pixels)), 1, kMaxTextureSide);
}

bool isOpaque(const SpriteBitmap& bitmap) {
    return std::all_of(bitmap.pixels.begin(), bitmap.pixels.end(),
                       [](uint32_t p) { return (p >> 24) == 0xff; });
}

// Every pixel the same colour (a flash, a plain fill).
bool isUniform(const SpriteBitmap& bitmap) {
    return !bitmap.pixels.empty() &&
           std::all_of(bitmap.pixels.begin(), bitmap.pixels.end(),
                       [first = bitmap.pixels.front()](uint32_t p) { return p == first; });
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, size_t spriteCacheBytes)
    : renderer_(renderer),
      sprites_(spriteCacheBytes, kSpriteMaxAgeFrames, kLookMaxAgeFrames,
               [](SDL_Texture* t) { SDL_DestroyTexture(t); }),
      layer_(*this) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    sprites_.clear();
    if (layerTexture_) SDL_DestroyTexture(layerTexture_);
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    dropFontsAndTexts();
}

void SdlRenderer::dropFontsAndTexts() {
    for (auto& [key, text] : texts_)
        SDL_DestroyTexture(text.texture);
    texts_.clear();
    textBytes_ = 0;
    for (auto& [key, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    fonts_.clear();
}

void SdlRenderer::useFonts(const FontFiles& files) {
    dropFontsAndTexts();
    // The same labels in other fonts: the frame on screen is out of date.
    redrawNextFrame();
    if (!TTF_WasInit() && TTF_Init() != 0) Log::error(std::string("SDL_ttf: ") + TTF_GetError());
    fontsLocated_ = true;
    fontPath_ = files.regular;
    boldFontPath_ = files.bold.empty() ? files.regular : files.bold;
}

void SdlRenderer::beginFrame(Rect picture) {
    ++frame_;
    picture_ = {static_cast<int>(std::lround(picture.x)), static_cast<int>(std::lround(picture.y)),
                static_cast<int>(std::lround(picture.w)), static_cast<int>(std::lround(picture.h))};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != layerWidth_ || h != layerHeight_) {
        if (layerTexture_) SDL_DestroyTexture(layerTexture_);
        layerTexture_ = nullptr;
        layerWidth_ = w;
        layerHeight_ = h;
        layer_.invalidate();
        if (frameTexture_) SDL_DestroyTexture(frameTexture_);
        frameTexture_ = nullptr;
        frameTextureHolds_ = false;
    }
    // The window is cleared by the first draw that needs it (see prepareTarget).
    targetPrepared_ = false;
    layerDrawsShown_ = 0;
    SDL_RenderSetClipRect(renderer_, &picture_);
    frameDraws_.clear();
}

void SdlRenderer::endFrame() {
    // A screen at rest repeats its frame: what is on screen stays there, so nothing is drawn or
    // presented. What that frame uses counts as used, so nothing on screen ages out of a cache.
    if (onScreenValid_ && frameDraws_ == onScreen_ &&
        SDL_RectEquals(&picture_, &onScreenPicture_)) {
        layerDrawsShown_ = onScreenLayerDraws_;
        // The caches count in frames of at least a second: at rest, a look at them now and then
        // is enough.
        if ((frame_ - changedFrame_) % kRestingAgeFrames == 0) {
            keepOnScreenInUse();
            age();
        }
        return;
    }
    waitForFrameOnScreen();
    std::optional<SDL_Rect> changed = changedRegion();
    onScreen_ = frameDraws_;
    onScreenPicture_ = picture_;
    onScreenValid_ = true;
    // The frame is drawn once all of it is known, so that the missing pictures are painted
    // together first.
    paintMissing();
    if (changed && drawThroughFrameTexture(*changed)) {
        SDL_RenderPresent(renderer_);
        ++presented_;
        presentedFrame_ = changedFrame_ = frame_;
        resting_ = false;
        onScreenLayerDraws_ = layerDrawsShown_ = 0;
        age();
        return;
    }
    frameTextureHolds_ = false;
    layer_.beginFrame();
    for (DrawCommand& draw : frameDraws_)
        layer_.offer(std::move(draw));
    layer_.endFrame();
    if (!targetPrepared_) prepareTarget(nullptr);
    SDL_RenderPresent(renderer_);
    ++presented_;
    presentedFrame_ = changedFrame_ = frame_;
    resting_ = false;
    onScreenLayerDraws_ = layerDrawsShown_;
    age();
}

void SdlRenderer::waitForFrameOnScreen() {
#ifndef __EMSCRIPTEN__
    // Reading a pixel waits until the renderer has finished what it was given. Without it a
    // renderer that draws on the CPU (llvmpipe) queues frame after frame while it falls behind,
    // each holding its binned draws: some 50 MiB more while a screen animates.
    if (presented_ == 0) return;
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
#endif
}

namespace {

// The pixels a sprite draw may touch, with a margin for the renderers' rounding.
SDL_Rect touchedBy(const SpriteDraw& draw) {
    float x0 = draw.rect.x, y0 = draw.rect.y, x1 = x0 + draw.rect.w, y1 = y0 + draw.rect.h;
    if (std::fmod(draw.rotation, 360.0f) != 0) {
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        float r = std::hypot(draw.rect.w, draw.rect.h) / 2;
        x0 = cx - r, y0 = cy - r, x1 = cx + r, y1 = cy + r;
    }
    int left = static_cast<int>(std::floor(x0)) - 2, top = static_cast<int>(std::floor(y0)) - 2;
    return {left, top, static_cast<int>(std::ceil(x1)) + 2 - left,
            static_cast<int>(std::ceil(y1)) + 2 - top};
}

}  // namespace

std::optional<SDL_Rect> SdlRenderer::changedRegion() const {
    if (!onScreenValid_ || frameDraws_.size() != onScreen_.size() ||
        !SDL_RectEquals(&picture_, &onScreenPicture_))
        return std::nullopt;
    SDL_Rect region{};
    for (size_t i = 0; i < frameDraws_.size(); ++i) {
        if (frameDraws_[i] == onScreen_[i]) continue;
        const auto* now = std::get_if<SpriteDraw>(&frameDraws_[i]);
        const auto* before = std::get_if<SpriteDraw>(&onScreen_[i]);
        if (!now || !before) return std::nullopt;  // a label's pixels are not known here
        for (const SpriteDraw* d : {now, before}) {
            SDL_Rect r = touchedBy(*d);
            if (SDL_RectEmpty(&region))
                region = r;
            else
                SDL_UnionRect(&region, &r, &region);
        }
    }
    SDL_Rect inPicture{};
    if (!SDL_IntersectRect(&region, &picture_, &inPicture)) return std::nullopt;
    // Worth it for a few small things that move or pulse, not for a screen that changes.
    long area = static_cast<long>(inPicture.w) * inPicture.h;
    if (area * kChangedRegionShare > static_cast<long>(picture_.w) * picture_.h)
        return std::nullopt;
    return inPicture;
}

bool SdlRenderer::drawThroughFrameTexture(const SDL_Rect& region) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!frameTexture_) {
        Uint32 format = SDL_GetWindowPixelFormat(SDL_RenderGetWindow(renderer_));
        if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_RGB888;
        frameTexture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frameTexture_) return false;
        SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
        frameTextureHolds_ = false;
    }
    if (SDL_SetRenderTarget(renderer_, frameTexture_) != 0) return false;
    // The first such frame is drawn whole; after it only what changed is drawn again, every
    // draw in order but only inside that region, over black as the window starts.
    const SDL_Rect& clip = frameTextureHolds_ ? region : picture_;
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    targetPrepared_ = true;
    for (const DrawCommand& c : frameDraws_)
        drawDirect(c);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, &picture_);
    targetPrepared_ = false;
    SDL_FRect cover{static_cast<float>(picture_.x), static_cast<float>(picture_.y),
                    static_cast<float>(picture_.w), static_cast<float>(picture_.h)};
    prepareTarget(&cover);
    SDL_RenderCopy(renderer_, frameTexture_, &picture_, &picture_);
    frameTextureHolds_ = true;
    return true;
}

void SdlRenderer::keepOnScreenInUse() {
    for (const DrawCommand& draw : frameDraws_)
        if (const auto* sprite = std::get_if<SpriteDraw>(&draw)) cached(orderFor(*sprite));
    // The labels the presented frame drew are those used since it began. Their fonts are not
    // needed until a label changes.
    for (auto& [key, text] : texts_)
        if (text.lastUsed >= presentedFrame_) text.lastUsed = frame_;
    presentedFrame_ = frame_;
}

void SdlRenderer::age() {
    if (frame_ - changedFrame_ > kRestingFrames && !resting_) comeToRest();
    if (screenChangedFrame_ >= 0 && frame_ - screenChangedFrame_ >= kRestingFrames) {
        sprites_.forgetUnusedSince(screenChangedFrame_ + 1);
        screenChangedFrame_ = -1;
    }
    sprites_.trim(frame_);
    closeUnusedFonts();
    logCacheSize();
    if (textBytes_ > kTextCacheBytes) {
        // Drop what was not drawn recently; labels that change every frame would pile up.
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (it->second.lastUsed < frame_ - 2) {
                textBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
                SDL_DestroyTexture(it->second.texture);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void SdlRenderer::comeToRest() {
    // The window keeps what it shows. The next change draws the frame whole and makes the
    // full-window textures again, and opens a font when a label needs one.
    resting_ = true;
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->second.lastUsed < frame_ - kRestingFrames) {
            if (it->second.font) TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
    if (layerTexture_) {
        SDL_DestroyTexture(layerTexture_);
        layerTexture_ = nullptr;
        layer_.invalidate();
    }
    if (frameTexture_) {
        SDL_DestroyTexture(frameTexture_);
        frameTexture_ = nullptr;
        frameTextureHolds_ = false;
    }
}

void SdlRenderer::logCacheSize() {
    // The log shows the cache as it grows and shrinks, a line at most every 5 s.
    SpriteCache::Stats s = sprites_.stats();
    size_t change =
        s.bytes > lastLoggedBytes_ ? s.bytes - lastLoggedBytes_ : lastLoggedBytes_ - s.bytes;
    if (change < kLoggedCacheChange || frame_ - lastCacheLog_ < kCacheLogFrames) return;
    lastCacheLog_ = frame_;
    lastLoggedBytes_ = s.bytes;
    char line[160];
    std::snprintf(line, sizeof line, "sprite cache: %.1f of %.1f MiB in %zu textures, %ld evicted",
                  static_cast<double>(s.bytes) / (1 << 20),
                  static_cast<double>(s.limit) / (1 << 20), s.textures, s.evictions);
    Log::info(line);
}

SdlRenderer::Stats SdlRenderer::stats() const {
    Stats s;
    s.sprites = sprites_.stats();
    s.texts = texts_.size();
    s.fonts = fonts_.size();
    s.textBytes = textBytes_;
    s.layerDraws = layerDrawsShown_;
    s.presented = presented_;
    s.windowTextures = (layerTexture_ ? 1 : 0) + (frameTexture_ ? 1 : 0);
    s.resting = resting_;
    return s;
}

void SdlRenderer::prepareTarget(const SDL_FRect* opaqueCover) {
    targetPrepared_ = true;
    if (opaqueCover) {
        // SDL's software renderer truncates float rectangles; a cover must hold after that.
        int x0 = static_cast<int>(opaqueCover->x), y0 = static_cast<int>(opaqueCover->y);
        int x1 = x0 + static_cast<int>(opaqueCover->w), y1 = y0 + static_cast<int>(opaqueCover->h);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        bool picturesIsTarget =
            picture_.x == 0 && picture_.y == 0 && picture_.w == w && picture_.h == h;
        if (picturesIsTarget && x0 <= 0 && y0 <= 0 && x1 >= w && y1 >= h) return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderSetClipRect(renderer_, &picture_);
}

SdlRenderer::PaintOrder SdlRenderer::orderFor(const SpriteDraw& draw) {
    PaintOrder order;
    order.key.name = draw.sprite;
    if (atRest(draw.animatedScale)) {
        order.key.width = order.width = side(draw.rect.w);
        order.key.height = order.height = side(draw.rect.h);
        return order;
    }
    float scale = std::max(draw.animatedScale, 1e-3f);
    order.key.width = side(draw.rect.w / scale);
    order.key.height = side(draw.rect.h / scale);
    order.key.scaled = true;
    bool large = static_cast<long>(order.key.width) * order.key.height >= kLargeLookPixels;
    order.step = large ? 1.0f : paintStep(scale);
    order.width = side(static_cast<float>(order.key.width) * order.step);
    order.height = side(static_cast<float>(order.key.height) * order.step);
    return order;
}

const SpriteCache::Entry* SdlRenderer::cached(const PaintOrder& order) {
    const SpriteCache::Entry* e = sprites_.find(order.key, frame_);
    if (e && order.key.scaled && e->texture && e->paintedScale < order.step) return nullptr;
    return e;
}

const SpriteCache::Entry* SdlRenderer::store(const PaintOrder& order, const SpriteBitmap& bitmap) {
    SpriteCache::Entry entry;
    entry.paintedScale = order.step;
    if (bitmap.empty()) {
        Log::warning("no art for sprite '" + order.key.name + "'");
        return &sprites_.store(order.key, entry, frame_);
    }
    // A picture of one colour is kept as one pixel and stretched, which draws the same pixels:
    // a full-screen flash costs 4 bytes, not 2 MiB.
    bool uniform = isUniform(bitmap);
    int width = uniform ? 1 : bitmap.width, height = uniform ? 1 : bitmap.height;
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      width, height);
    if (entry.texture) {
        SDL_UpdateTexture(entry.texture, nullptr, bitmap.pixels.data(), width * 4);
        // Looks are scaled while they are drawn; exact pictures are copied as they are.
        if (order.key.scaled) SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        entry.width = width;
        entry.height = height;
        entry.opaque = uniform ? bitmap.pixels.front() >> 24 == 0xff : isOpaque(bitmap);
    }
    return &sprites_.store(order.key, entry, frame_);
}

const SpriteCache::Entry* SdlRenderer::sprite(const SpriteDraw& draw) {
    PaintOrder order = orderFor(draw);
    if (const SpriteCache::Entry* e = cached(order)) return e;
    return store(order, paintSprite(order.key.name, order.width, order.height));
}

void SdlRenderer::paintMissing() {
    // The first frame of a screen needs many pictures at once: paint them side by side.
    std::vector<PaintOrder> orders;
    size_t shownByLayer = layer_.standsFor(frameDraws_);
    for (size_t i = 0; i < frameDraws_.size(); ++i) {
        const auto* draw = std::get_if<SpriteDraw>(&frameDraws_[i]);
        if (!draw) continue;
        PaintOrder order = orderFor(*draw);
        // What the layer shows is on screen too: its pictures stay, ready for when it breaks.
        if (cached(order) || i < shownByLayer) continue;
        bool listed = std::any_of(orders.begin(), orders.end(),
                                  [&](const PaintOrder& o) { return o.key == order.key; });
        if (!listed) orders.push_back(order);
    }
    if (orders.size() < 2) return;
    // Largest first: the full-screen pictures start at once, the small ones fill in around them.
    std::stable_sort(orders.begin(), orders.end(), [](const PaintOrder& a, const PaintOrder& b) {
        return static_cast<long>(a.width) * a.height > static_cast<long>(b.width) * b.height;
    });
    std::vector<SpriteBitmap> bitmaps(orders.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < orders.size();)
            bitmaps[i] = paintSprite(orders[i].key.name, orders[i].width, orders[i].height);
    };
    unsigned helpers = std::min<unsigned>(kPaintThreads, std::thread::hardware_concurrency());
    helpers = std::min<unsigned>(helpers, static_cast<unsigned>(orders.size())) - 1;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < orders.size(); ++i)
        store(orders[i], bitmaps[i]);
}

void SdlRenderer::drawSprite(const SpriteDraw& draw) {
    if (draw.rect.w < 0.5f || draw.rect.h < 0.5f || draw.tint.a <= 0.001f) return;
    if (draw.fill <= 0) return;
    frameDraws_.emplace_back(draw);
}

void SdlRenderer::drawText(const TextDraw& draw) {
    if (draw.color.a <= 0.001f) return;
    frameDraws_.emplace_back(draw);
}

void SdlRenderer::drawDirect(const DrawCommand& command) {
    if (const auto* sprite = std::get_if<SpriteDraw>(&command)) {
        executeSprite(*sprite);
    } else {
        executeText(std::get<TextDraw>(command));
    }
}

bool SdlRenderer::paintLayer(const std::vector<DrawCommand>& commands) {
    if (!layerTexture_) {
        // The window's own format, so blending into the layer gives the window's pixels.
        Uint32 format = SDL_GetWindowPixelFormat(SDL_RenderGetWindow(renderer_));
        if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_RGB888;
        layerTexture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, layerWidth_,
                                          layerHeight_);
        if (!layerTexture_) {
            layerTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_TARGET, layerWidth_, layerHeight_);
        }
        if (layerTexture_) SDL_SetTextureBlendMode(layerTexture_, SDL_BLENDMODE_NONE);
    }
    if (!layerTexture_ || SDL_SetRenderTarget(renderer_, layerTexture_) != 0) {
        // No layer on this renderer: draw as usual.
        for (const DrawCommand& c : commands)
            drawDirect(c);
        return false;
    }
    bool windowPrepared = targetPrepared_;
    targetPrepared_ = false;
    SDL_RenderSetClipRect(renderer_, &picture_);
    for (const DrawCommand& c : commands)
        drawDirect(c);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, &picture_);
    targetPrepared_ = windowPrepared;
    return true;
}

void SdlRenderer::showLayer() {
    SDL_FRect cover{static_cast<float>(picture_.x), static_cast<float>(picture_.y),
                    static_cast<float>(picture_.w), static_cast<float>(picture_.h)};
    if (!targetPrepared_) prepareTarget(&cover);
    SDL_RenderCopy(renderer_, layerTexture_, &picture_, &picture_);
    layerDrawsShown_ = layer_.layerDraws();
}

void SdlRenderer::drawRadial(SDL_Texture* texture, const SDL_FRect& dst, float fill,
                             SDL_Color tint) {
    // A clockwise fan from twelve o'clock, like a cooldown gauge.
    constexpr int kSegments = 48;
    int steps = std::max(1, static_cast<int>(std::ceil(kSegments * fill)));
    float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
    std::vector<SDL_Vertex> vertices;
    auto vertex = [&](float angle) {
        float dx = std::sin(angle), dy = -std::cos(angle);
        // Project onto the square so the fan covers the corners too.
        float m = std::max(std::fabs(dx), std::fabs(dy));
        dx /= m, dy /= m;
        SDL_Vertex v;
        v.position = {cx + dx * dst.w / 2, cy + dy * dst.h / 2};
        v.color = tint;
        v.tex_coord = {0.5f + dx / 2, 0.5f + dy / 2};
        return v;
    };
    SDL_Vertex center{{cx, cy}, tint, {0.5f, 0.5f}};
    float total = fill * 2 * static_cast<float>(M_PI);
    for (int i = 0; i < steps; ++i) {
        float a0 = total * static_cast<float>(i) / static_cast<float>(steps);
        float a1 = total * static_cast<float>(i + 1) / static_cast<float>(steps);
        vertices.push_back(center);
        vertices.push_back(vertex(a0));
        vertices.push_back(vertex(a1));
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
}

void SdlRenderer::executeSprite(const SpriteDraw& draw) {
    const SpriteCache::Entry* entry = sprite(draw);
    if (!entry || !entry->texture) return;
    SDL_Texture* texture = entry->texture;
    SDL_Color tint = toSdl(draw.tint);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_FRect dst{draw.rect.x, draw.rect.y, draw.rect.w, draw.rect.h};
    float fill = std::clamp(draw.fill, 0.0f, 1.0f);
    bool turned = std::fmod(draw.rotation, 360.0f) != 0;
    // Blending an opaque picture gives the same pixels as copying it, at more cost.
    bool opaque = entry->opaque && tint.a == 255 && !turned &&
                  (fill >= 1 || draw.fillMethod != FillMethod::Radial);
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (!targetPrepared_) prepareTarget(opaque && fill >= 1 ? &dst : nullptr);
    if (fill >= 1) {
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, draw.rotation, nullptr, SDL_FLIP_NONE);
        return;
    }
    int tw = entry->width, th = entry->height;
    switch (draw.fillMethod) {
        case FillMethod::Horizontal: {
            SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(tw * fill))), th};
            SDL_FRect part{dst.x, dst.y, dst.w * fill, dst.h};
            SDL_RenderCopyF(renderer_, texture, &src, &part);
            break;
        }
        case FillMethod::Vertical: {
            int sh = std::max(1, static_cast<int>(std::lround(th * fill)));
            SDL_Rect src{0, th - sh, tw, sh};
            SDL_FRect part{dst.x, dst.y + dst.h * (1 - fill), dst.w, dst.h * fill};
            SDL_RenderCopyF(renderer_, texture, &src, &part);
            break;
        }
        case FillMethod::Radial:
            drawRadial(texture, dst, fill, tint);
            break;
    }
}

TTF_Font* SdlRenderer::font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    if (!fontsLocated_) {
        // Looked up with the first text, not at start-up: fontconfig's scan takes a while.
        fontsLocated_ = true;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            Log::error(std::string("SDL_ttf: ") + TTF_GetError());
        }
        FontFiles files = locateFonts();
        fontPath_ = files.regular;
        boldFontPath_ = files.bold;
        if (boldFontPath_.empty()) boldFontPath_ = fontPath_;
        if (fontPath_.empty()) Log::error("no font found: install fonts-nanum to see texts");
    }
    const std::string& path = bold ? boldFontPath_ : fontPath_;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    fonts_[key] = OpenFont{f, frame_};
    return f;
}

void SdlRenderer::closeUnusedFonts() {
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->second.lastUsed < frame_ - kFontMaxAgeFrames) {
            if (it->second.font) TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SdlRenderer::textTexture(const std::string& text, int pixelSize, bool bold,
                                      bool outline, int& w, int& h) {
    auto key = std::make_tuple(text, pixelSize, bold, outline);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        w = it->second.w;
        h = it->second.h;
        return it->second.texture;
    }
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
    if (!surface) return nullptr;
    if (outline) {
        // A dark rim a few pixels wide under the glyphs keeps text readable on bright art.
        int rim = std::max(1, pixelSize / 14);
        TTF_SetFontOutline(f, rim);
        SDL_Color dark{30, 16, 50, 255};
        SDL_Surface* back = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), dark, 0);
        TTF_SetFontOutline(f, 0);
        if (back) {
            SDL_Rect at{rim, rim, surface->w, surface->h};
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(surface, nullptr, back, &at);
            SDL_FreeSurface(surface);
            surface = back;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    w = surface->w;
    h = surface->h;
    SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        texts_[key] = CachedText{texture, w, h, frame_};
        textBytes_ += static_cast<size_t>(w) * h * 4;
    }
    return texture;
}

float SdlRenderer::textWidth(const TextDraw& draw) {
    int size = std::clamp(static_cast<int>(std::lround(draw.pixelSize)), 4, 400);
    TTF_Font* f = font(size, draw.bold);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, draw.text.c_str(), &w, &h) != 0) return Renderer::textWidth(draw);
    return static_cast<float>(w);
}

void SdlRenderer::executeText(const TextDraw& draw) {
    // While an animation scales a label, its picture at rest is scaled: no new size per frame.
    bool rest = atRest(draw.animatedScale);
    float restSize = rest ? draw.pixelSize : draw.pixelSize / std::max(draw.animatedScale, 1e-3f);
    int size = std::clamp(static_cast<int>(std::lround(restSize)), 4, 400);
    int tw = 0, th = 0;
    SDL_Texture* texture = textTexture(draw.text, size, draw.bold, draw.outline, tw, th);
    if (!texture) return;
    float shown = rest ? 1.0f : draw.pixelSize / static_cast<float>(size);
    float w = static_cast<float>(tw) * shown, h = static_cast<float>(th) * shown;
    // A text wider or taller than its box (a longer translation, a large number, a long name)
    // is drawn at the size that fits, never across the panel around it; but never smaller than
    // readable (16 pixels of a 960-pixel-high picture): what is still too wide then is cut
    // with an ellipsis.
    float fit = 1;
    if (draw.rect.w >= 1 && w > draw.rect.w) fit = draw.rect.w / w;
    if (draw.rect.h >= 1 && h > draw.rect.h) fit = std::min(fit, draw.rect.h / h);
    if (fit < 1) {
        const int readable = std::max(4, picture_.h * 16 / 960);
        const int smaller = std::max(4, textfit::fittedSize(size, fit, readable));
        std::string cut = draw.text;
        if (TTF_Font* f = font(smaller, draw.bold);
            f && draw.rect.w >= 1 && static_cast<float>(smaller) > static_cast<float>(size) * fit) {
            const float rims = draw.outline ? 2.0f * std::max(1, smaller / 14) : 0.0f;
            cut = textfit::ellipsized(draw.text, draw.rect.w / shown - rims,
                                      [f](const std::string& line) {
                                          int lw = 0, lh = 0;
                                          TTF_SizeUTF8(f, line.c_str(), &lw, &lh);
                                          return static_cast<float>(lw);
                                      });
        }
        texture = textTexture(cut, smaller, draw.bold, draw.outline, tw, th);
        if (!texture) return;
        w = static_cast<float>(tw) * shown;
        h = static_cast<float>(th) * shown;
    }
    if (!targetPrepared_) prepareTarget(nullptr);
    SDL_Color c = toSdl(draw.color);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    float x = draw.rect.x, y = draw.rect.y;
    switch (draw.align) {
        case Align::Top:
        case Align::Center:
        case Align::Bottom:
            x += (draw.rect.w - w) / 2;
            break;
        case Align::TopRight:
        case Align::Right:
        case Align::BottomRight:
            x += draw.rect.w - w;
            break;
        default:
            break;
    }
    switch (draw.align) {
        case Align::Left:
        case Align::Center:
        case Align::Right:
            y += (draw.rect.h - h) / 2;
            break;
        case Align::BottomLeft:
        case Align::Bottom:
        case Align::BottomRight:
            y += draw.rect.h - h;
            break;
        default:
            break;
    }
    SDL_FRect dst{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

}  // namespace vantor
