#pragma once
// What the engine draws through. Rectangles are in window pixels; the platform paints sprites
// by name (they are drawn by the game itself) and text with its font.

#include <string>

#include "engine/Math.h"
#include "engine/Widgets.h"

namespace vantor {

struct SpriteDraw {
    std::string sprite;
    Rect rect;
    Color tint;
    float rotation = 0;  // degrees, clockwise on screen
    float fill = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    // The part of the size a running animation gives (1 at rest): rect / animatedScale is the
    // size the sprite has at rest, so the platform can paint it once and scale it while it pops.
    float animatedScale = 1;

    bool operator==(const SpriteDraw&) const = default;
};

struct TextDraw {
    std::string text;
    Rect rect;
    float pixelSize = 16;
    Color color;
    Align align = Align::Center;
    bool bold = false;
    bool outline = false;
    float animatedScale = 1;  // as for sprites: pixelSize / animatedScale is the size at rest

    bool operator==(const TextDraw&) const = default;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Starts a frame: the window is black outside what is drawn, drawing is limited to `picture`.
    virtual void beginFrame(Rect picture) = 0;
    virtual void drawSprite(const SpriteDraw& draw) = 0;
    virtual void drawText(const TextDraw& draw) = 0;
    // The width in window pixels that drawText would give the text (where a field's caret
    // goes). Without a font, an estimate.
    virtual float textWidth(const TextDraw& draw) {
        return 0.55f * draw.pixelSize * static_cast<float>(draw.text.size());
    }
    virtual void endFrame() = 0;
};

}  // namespace vantor
