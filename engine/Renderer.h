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
};

struct TextDraw {
    std::string text;
    Rect rect;
    float pixelSize = 16;
    Color color;
    Align align = Align::Center;
    bool bold = false;
    bool outline = false;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Starts a frame: clears the window to black and limits drawing to `picture`.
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
