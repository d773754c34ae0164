#pragma once

// Shared cairo helpers for the sprite painters (internal to art/). Fixed-aspect sprites are
// painted in a box centred on the origin, 2 units tall and 2 * aspect units wide; stretchable
// sprites are painted in pixels with the origin at the top left.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantor::art {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighten(Rgb c, double t) {
    return mix(c, {1, 1, 1}, t);
}
inline Rgb darken(Rgb c, double t) {
    return mix(c, {0, 0, 0}, t);
}

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);
// Sets a vertical linear gradient from `top` at y0 to `bottom` at y1 as the source.
void setVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom, double alpha = 1.0);

struct Pt {
    double x = 0, y = 0;
};

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A closed polygon whose corners are softened by `r` (same units as the points).
void roundedPolygon(cairo_t* cr, const std::vector<Pt>& pts, double r);
std::vector<Pt> regularPolygon(int sides, double radius, double rotation, Pt centre = {});
std::vector<Pt> starPoints(int points, double outer, double inner, double rotation, Pt centre = {});
void circle(cairo_t* cr, double x, double y, double r);
void polyline(cairo_t* cr, const std::vector<Pt>& pts);

// Draws `shape` (which builds paths and fills/strokes them with the current source) into an
// off-screen mask, blurs it by `blur` user units and paints `c` through it, offset by (dx, dy).
using Shape = std::function<void(cairo_t*)>;
void blurredShape(cairo_t* cr, double blur, double dx, double dy, Rgb c, double alpha,
                  const Shape& shape);
// A glossy sheen: white fading from `alpha` at y0 to nothing at y1, only where `shape` paints.
void glossOver(cairo_t* cr, double y0, double y1, double alpha, const Shape& shape);

// The oval highlight across the top of a gem or button: an ellipse centred at (0, cy) with
// radii (rx, ry), filled white from `alphaTop` at y0 to `alphaBottom` at y1.
void ovalHighlight(cairo_t* cr, double cy, double rx, double ry, double y0, double y1,
                   double alphaTop, double alphaBottom);

// A four-pointed twinkle of light.
void sparkle(cairo_t* cr, double x, double y, double size, double alpha, Rgb c = {1, 1, 1});
// A row of steel chain links from a to b, each link `link` units long.
void drawChain(cairo_t* cr, Pt a, Pt b, double link, Rgb metal);
// A soft radial glow disc.
void glowDisc(cairo_t* cr, double x, double y, double r, Rgb c, double alpha);

// Icons: parts draw their path and call fillGrown/strokeGrown; paintIcon runs them several
// times (shadow, dark outline grown by `outline`, gradient fill, gloss) so every icon shares one
// finish and stays readable when small.
using GrownShape = std::function<void(cairo_t*, double grow)>;
void fillGrown(cairo_t* cr, double grow);
void strokeGrown(cairo_t* cr, double width, double grow);
struct IconPart {
    GrownShape shape;
    Rgb top;
    Rgb bottom;
};
void paintIcon(cairo_t* cr, const std::vector<IconPart>& parts, double outline = 0.075);

// Small deterministic generator so starfields look the same at every size.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / 16777216.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t state_;
};

// One entry of the catalogue. Fixed sprites get (cr, 2 * aspect, 2) in centred units; stretchable
// ones get (cr, width, height) in pixels.
struct SpriteDef {
    std::string name;
    float aspect = 1.0f;
    std::string description;
    bool stretch = false;
    std::function<void(cairo_t*, double, double)> paint;
};

void addRuneSprites(std::vector<SpriteDef>& out);
void addBackgroundSprites(std::vector<SpriteDef>& out);
void addInterfaceSprites(std::vector<SpriteDef>& out);
void addIconSprites(std::vector<SpriteDef>& out);
void addPictureSprites(std::vector<SpriteDef>& out);

}  // namespace vantor::art
