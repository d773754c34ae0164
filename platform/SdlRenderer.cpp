#include "platform/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "art/SpriteArt.h"
#include "engine/Log.h"
#include "platform/FontLocator.h"

namespace vantor {
namespace {

constexpr size_t kTextCacheLimit = 600;
constexpr int kMaxTextureSide = 4096;
// Evictions are logged at most once in this many frames.
constexpr long kEvictionLogFrames = 250;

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

int side(float pixels) {
    return std::clamp(static_cast<int>(std::lround(pixels)), 1, kMaxTextureSide);
}

bool isOpaque(const SpriteBitmap& bitmap) {
    return std::all_of(bitmap.pixels.begin(), bitmap.pixels.end(),
                       [](uint32_t p) { return (p >> 24) == 0xff; });
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, size_t spriteCacheBytes)
    : renderer_(renderer),
      sprites_(spriteCacheBytes, [](SDL_Texture* t) { SDL_DestroyTexture(t); }),
      layer_(*this) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    sprites_.clear();
    if (layerTexture_) SDL_DestroyTexture(layerTexture_);
    for (auto& [key, text] : texts_)
        SDL_DestroyTexture(text.texture);
    for (auto& [key, f] : fonts_)
        TTF_CloseFont(f);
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
    }
    // The window is cleared by the first draw that needs it (see prepareTarget).
    targetPrepared_ = false;
    layerDrawsShown_ = 0;
    SDL_RenderSetClipRect(renderer_, &picture_);
    layer_.beginFrame();
}

void SdlRenderer::endFrame() {
    layer_.endFrame();
    if (!targetPrepared_) prepareTarget(nullptr);
    SDL_RenderPresent(renderer_);
    logEvictions(sprites_.trim(frame_));
    if (texts_.size() > kTextCacheLimit) {
        // Drop what was not drawn recently; labels that change every frame would pile up.
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (it->second.lastUsed < frame_ - 2) {
                SDL_DestroyTexture(it->second.texture);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void SdlRenderer::logEvictions(int evicted) {
    if (evicted == 0 || frame_ - lastEvictionLog_ < kEvictionLogFrames) return;
    lastEvictionLog_ = frame_;
    SpriteCache::Stats s = sprites_.stats();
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
    s.layerDraws = layerDrawsShown_;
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

SpriteCache::Entry SdlRenderer::paint(const std::string& name, int width, int height) {
    SpriteCache::Entry entry;
    SpriteBitmap bitmap = paintSprite(name, width, height);
    if (bitmap.empty()) {
        Log::warning("no art for sprite '" + name + "'");
        return entry;
    }
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      bitmap.width, bitmap.height);
    if (!entry.texture) return entry;
    SDL_UpdateTexture(entry.texture, nullptr, bitmap.pixels.data(), bitmap.width * 4);
    entry.width = bitmap.width;
    entry.height = bitmap.height;
    entry.opaque = isOpaque(bitmap);
    return entry;
}

const SpriteCache::Entry* SdlRenderer::exactSprite(const std::string& name, int width, int height) {
    SpriteCache::Key key{name, width, height, false};
    if (const SpriteCache::Entry* e = sprites_.find(key, frame_)) return e;
    return &sprites_.store(key, paint(name, width, height), frame_);
}

const SpriteCache::Entry* SdlRenderer::scaledLook(const std::string& name, int width, int height,
                                                  float scale) {
    SpriteCache::Key key{name, width, height, true};
    float step = paintStep(scale);
    SpriteCache::Entry* e = sprites_.find(key, frame_);
    if (e && (e->paintedScale >= step || !e->texture)) return e;
    SpriteCache::Entry look = paint(name, side(static_cast<float>(width) * step),
                                    side(static_cast<float>(height) * step));
    look.paintedScale = step;
    if (look.texture) SDL_SetTextureScaleMode(look.texture, SDL_ScaleModeLinear);
    return &sprites_.store(key, look, frame_);
}

void SdlRenderer::drawSprite(const SpriteDraw& draw) {
    if (draw.rect.w < 0.5f || draw.rect.h < 0.5f || draw.tint.a <= 0.001f) return;
    if (draw.fill <= 0) return;
    layer_.offer(draw);
}

void SdlRenderer::drawText(const TextDraw& draw) {
    if (draw.color.a <= 0.001f) return;
    layer_.offer(draw);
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
    const SpriteCache::Entry* entry = nullptr;
    if (atRest(draw.animatedScale)) {
        entry = exactSprite(draw.sprite, side(draw.rect.w), side(draw.rect.h));
    } else {
        float scale = std::max(draw.animatedScale, 1e-3f);
        entry =
            scaledLook(draw.sprite, side(draw.rect.w / scale), side(draw.rect.h / scale), scale);
    }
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
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!fontsLocated_) {
        // Looked up with the first text, not at start-up: fontconfig's scan takes a while.
        fontsLocated_ = true;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            Log::error(std::string("SDL_ttf: ") + TTF_GetError());
        }
        fontPath_ = locateFont(false);
        boldFontPath_ = locateFont(true);
        if (boldFontPath_.empty()) boldFontPath_ = fontPath_;
        if (fontPath_.empty()) Log::error("no font found: install fonts-nanum to see texts");
    }
    const std::string& path = bold ? boldFontPath_ : fontPath_;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    fonts_[key] = f;
    return f;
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
    // A text wider or taller than its box (a longer translation, a large number) is drawn at
    // the size that fits, never across the panel around it.
    float fit = 1;
    if (draw.rect.w >= 1 && w > draw.rect.w) fit = draw.rect.w / w;
    if (draw.rect.h >= 1 && h > draw.rect.h) fit = std::min(fit, draw.rect.h / h);
    if (fit < 1) {
        int smaller = std::max(4, static_cast<int>(std::floor(static_cast<float>(size) * fit)));
        texture = textTexture(draw.text, smaller, draw.bold, draw.outline, tw, th);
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
