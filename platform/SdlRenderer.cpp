#include "platform/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/SpriteArt.h"
#include "engine/Log.h"
#include "platform/FontLocator.h"

namespace vantor {
namespace {

constexpr size_t kTextCacheLimit = 600;

SDL_Color toSdl(Color c) {
    auto byte = [](float v) {
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::error(std::string("SDL_ttf: ") + TTF_GetError());
    fontPath_ = locateFont(false);
    boldFontPath_ = locateFont(true);
    if (boldFontPath_.empty()) boldFontPath_ = fontPath_;
    if (fontPath_.empty()) Log::error("no font found: install fonts-nanum to see texts");
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, texture] : sprites_)
        SDL_DestroyTexture(texture);
    for (auto& [key, text] : texts_)
        SDL_DestroyTexture(text.texture);
    for (auto& [key, f] : fonts_)
        TTF_CloseFont(f);
}

void SdlRenderer::beginFrame(Rect picture) {
    ++frame_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect clip{
        static_cast<int>(std::lround(picture.x)), static_cast<int>(std::lround(picture.y)),
        static_cast<int>(std::lround(picture.w)), static_cast<int>(std::lround(picture.h))};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::endFrame() {
    SDL_RenderPresent(renderer_);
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

SDL_Texture* SdlRenderer::sprite(const std::string& name, int width, int height) {
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    auto key = std::make_tuple(name, width, height);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    SpriteBitmap bitmap = paintSprite(name, width, height);
    SDL_Texture* texture = nullptr;
    if (!bitmap.empty()) {
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    bitmap.width, bitmap.height);
        if (texture) {
            SDL_UpdateTexture(texture, nullptr, bitmap.pixels.data(), bitmap.width * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    } else {
        Log::warning("no art for sprite '" + name + "'");
    }
    sprites_[key] = texture;
    return texture;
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

void SdlRenderer::drawSprite(const SpriteDraw& draw) {
    if (draw.rect.w < 0.5f || draw.rect.h < 0.5f || draw.tint.a <= 0.001f) return;
    SDL_Texture* texture = sprite(draw.sprite, static_cast<int>(std::lround(draw.rect.w)),
                                  static_cast<int>(std::lround(draw.rect.h)));
    if (!texture) return;
    SDL_Color tint = toSdl(draw.tint);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_FRect dst{draw.rect.x, draw.rect.y, draw.rect.w, draw.rect.h};
    float fill = std::clamp(draw.fill, 0.0f, 1.0f);
    if (fill <= 0) return;
    if (fill >= 1) {
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, draw.rotation, nullptr, SDL_FLIP_NONE);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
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
    if (texture) texts_[key] = CachedText{texture, w, h, frame_};
    return texture;
}

float SdlRenderer::textWidth(const TextDraw& draw) {
    int size = std::clamp(static_cast<int>(std::lround(draw.pixelSize)), 4, 400);
    TTF_Font* f = font(size, draw.bold);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, draw.text.c_str(), &w, &h) != 0) return Renderer::textWidth(draw);
    return static_cast<float>(w);
}

void SdlRenderer::drawText(const TextDraw& draw) {
    int size = std::clamp(static_cast<int>(std::lround(draw.pixelSize)), 4, 400);
    if (draw.color.a <= 0.001f) return;
    int w = 0, h = 0;
    SDL_Texture* texture = textTexture(draw.text, size, draw.bold, draw.outline, w, h);
    if (!texture) return;
    SDL_Color c = toSdl(draw.color);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    float x = draw.rect.x, y = draw.rect.y;
    switch (draw.align) {
        case Align::Top:
        case Align::Center:
        case Align::Bottom:
            x += (draw.rect.w - static_cast<float>(w)) / 2;
            break;
        case Align::TopRight:
        case Align::Right:
        case Align::BottomRight:
            x += draw.rect.w - static_cast<float>(w);
            break;
        default:
            break;
    }
    switch (draw.align) {
        case Align::Left:
        case Align::Center:
        case Align::Right:
            y += (draw.rect.h - static_cast<float>(h)) / 2;
            break;
        case Align::BottomLeft:
        case Align::Bottom:
        case Align::BottomRight:
            y += draw.rect.h - static_cast<float>(h);
            break;
        default:
            break;
    }
    SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

}  // namespace vantor
