#pragma once
// Draws through the SDL renderer: sprites painted by the game's own art at the exact size they
// appear on screen (cached as textures), and text with SDL_ttf (cached per string and size).

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "engine/Renderer.h"

namespace vantor {

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Rect picture) override;
    void drawSprite(const SpriteDraw& draw) override;
    void drawText(const TextDraw& draw) override;
    float textWidth(const TextDraw& draw) override;
    void endFrame() override;
    bool hasFont() const { return !fontPath_.empty(); }

private:
    SDL_Texture* sprite(const std::string& name, int width, int height);
    TTF_Font* font(int pixelSize, bool bold);
    SDL_Texture* textTexture(const std::string& text, int pixelSize, bool bold, bool outline,
                             int& w, int& h);
    void drawRadial(SDL_Texture* texture, const SDL_FRect& dst, float fill, SDL_Color tint);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    std::string boldFontPath_;
    std::map<std::tuple<std::string, int, int>, SDL_Texture*> sprites_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    struct CachedText {
        SDL_Texture* texture;
        int w, h;
        long lastUsed;
    };
    std::map<std::tuple<std::string, int, bool, bool>, CachedText> texts_;
    long frame_ = 0;
};

}  // namespace vantor
