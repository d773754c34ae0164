// Interface pieces: panels, buttons, bars, stars, effects and the title emblem. Stretchable pieces
// are painted in pixels and keep their corner radii relative to the shorter side.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "art/ArtKit.h"

namespace vantor::art {

namespace {

constexpr double kPi = std::numbers::pi;

// A box with its corner radius `r`, all in the units of the current context.
struct Rect {
    double x, y, w, h, r;
};

// Only adds the outline; the caller fills, strokes or clips it.
void rectPath(cairo_t* cr, const Rect& b) {
    roundedRect(cr, b.x, b.y, b.w, b.h, b.r);
}

// Shadow along the inside of `b`, as if the surface were sunk below its rim.
void innerShadow(cairo_t* cr, const Rect& b, double blur, double dy, double alpha) {
    // The clip keeps the blur inside the box, and the restore at the end lifts it again for the
    // caller.
    cairo_save(cr);
    rectPath(cr, b);
    cairo_clip(cr);
    blurredShape(cr, blur, 0, dy, {0, 0, 0}, alpha, [&b](cairo_t* c) {
        // The shape that casts the shadow is a frame: a rectangle reaching b.h beyond each side,
        // with the box cut out by the even-odd rule. Its blur spills inward over the edges. A
        // positive `dy` moves the frame down, which makes the shadow deeper at the top than at the
        // bottom.
        cairo_rectangle(c, b.x - b.h, b.y - b.h, b.w + 2 * b.h, b.h * 3);
        rectPath(c, b);
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(c);
    });
    cairo_restore(cr);
}

// A speech bubble whose tail points down and to the left, at what it speaks for.
void paintBubble(cairo_t* cr, double w, double h) {
    // For 200 x 100, s = 100 and m = 5, so the body spans y 5 to 74 and the tail runs from y = 72
    // down to its tip at (16.4, 95). The tail starts 0.02 s above the body's lower edge so that
    // the two overlap without a seam.
    const double s = std::min(w, h);
    const double m = s * 0.05;
    const Rect b{m, m, w - 2 * m, h * 0.74 - m, s * 0.2};
    const Pt tailLeft{b.x + b.w * 0.14, b.y + b.h - s * 0.02};
    const Pt tailRight{b.x + b.w * 0.34, b.y + b.h - s * 0.02};
    const Pt tip{b.x + b.w * 0.06, h - m};
    auto tail = [&](cairo_t* c) {
        cairo_move_to(c, tailLeft.x, tailLeft.y);
        cairo_line_to(c, tip.x, tip.y);
        cairo_line_to(c, tailRight.x, tailRight.y);
        cairo_close_path(c);
    };
    auto fillBody = [&](cairo_t* c) {
        // The gradient runs from the body's top to the full height h, not to the body's bottom, so
        // body and tail take the same colour where they meet.
        setVertical(c, b.y, hex(0x7a5ad8), h, hex(0x3a2488));
        rectPath(c, b);
        cairo_fill(c);
        tail(c);
        cairo_fill(c);
    };
    blurredShape(cr, m * 0.7, 0, m * 0.4, {0, 0, 0}, 0.5, [&](cairo_t* c) {
        rectPath(c, b);
        cairo_fill(c);
        tail(c);
        cairo_fill(c);
    });
    fillBody(cr);
    // The rim runs round the body and down the tail, not across the tail's root.
    const double line = s * 0.035;
    setColor(cr, hex(0xf0e4ff), 0.95);
    cairo_set_line_width(cr, line);
    // This strokes the whole body, including the stretch across the tail's root. The next steps
    // paint over that stretch and then draw the tail's two sides.
    rectPath(cr, b);
    cairo_stroke(cr);
    cairo_save(cr);
    // Limits the repair to the bottom edge. In the 200 x 100 case the line is 3.5 wide and covers
    // y 72.25 to 75.75, while the clip starts at 70.5, so the rest of the body stays untouched.
    cairo_rectangle(cr, 0, b.y + b.h - line, w, h);
    cairo_clip(cr);
    // Must be the same gradient as in fillBody, or the patch would show as a differently coloured
    // wedge.
    setVertical(cr, b.y, hex(0x7a5ad8), h, hex(0x3a2488));
    // The patch is 0.6 line widths narrower at each side, so the body's rim still reaches the
    // sides of the tail.
    cairo_move_to(cr, tailLeft.x + line * 0.6, tailLeft.y - line);
    cairo_line_to(cr, tip.x, tip.y);
    cairo_line_to(cr, tailRight.x - line * 0.6, tailRight.y - line);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    setColor(cr, hex(0xf0e4ff), 0.95);
    // The path is left open, so no line crosses the root again. It starts half a line width lower,
    // close to the body's edge, and still uses the line width set for the body.
    cairo_move_to(cr, tailLeft.x, tailLeft.y + line * 0.5);
    cairo_line_to(cr, tip.x, tip.y);
    cairo_line_to(cr, tailRight.x, tailRight.y + line * 0.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    glossOver(cr, b.y, b.y + b.h * 0.55, 0.18, [&](cairo_t* c) {
        rectPath(c, b);
        cairo_fill(c);
    });
}

// `fillAlpha` is the dark panel's: translucent for HUD boxes, opaque where text must stay
// readable over any background.
void paintPanel(cairo_t* cr, double w, double h, bool dark, double fillAlpha = 0.72) {
    const double s = std::min(w, h);
    // The light panel needs a wider margin for its drop shadow. At 200 x 200, m = 9 and the box
    // spans y 6.3 to 188.3, leaving 11.7 below against 6.3 above because the shadow falls
    // downwards.
    const double m = dark ? s * 0.02 : s * 0.045;
    const Rect b{m, m * 0.7, w - 2 * m, h - 2 * m, s * 0.09};
    auto body = [&b](cairo_t* c) {
        rectPath(c, b);
        cairo_fill(c);
    };
    // Only the light panel casts a shadow; beneath a translucent fill it would show through and
    // darken the panel.
    if (!dark) blurredShape(cr, m * 0.8, 0, m * 0.35, {0, 0, 0}, 0.55, body);
    rectPath(cr, b);
    // `fillAlpha` acts on this fill alone. The dark rim keeps its own alphas, so it stays
    // translucent even when the fill is opaque.
    if (dark)
        setVertical(cr, b.y, hex(0x1a1440), b.y + b.h, hex(0x0a0820), fillAlpha);
    else
        setVertical(cr, b.y, hex(0x4c3c94), b.y + b.h, hex(0x241a56));
    cairo_fill(cr);
    // Has to come after the fill, which would cover it, and before the rim, which should stay
    // bright.
    innerShadow(cr, b, s * 0.03, s * 0.012, dark ? 0.5 : 0.4);
    if (!dark) {
        // Soft sheen across the upper part.
        cairo_save(cr);
        rectPath(cr, b);
        cairo_clip(cr);
        // Taking the smaller of height and `s` keeps the sheen short on tall panels: at 200 x 600
        // it fades out after 100 pixels. Below that the gradient continues with its last stop,
        // which is transparent, so cairo_paint changes nothing there.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.y + std::min(b.h, s) * 0.5);
        addStop(p, 0, {1, 1, 1}, 0.14);
        addStop(p, 1, {1, 1, 1}, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    rectPath(cr, b);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    addStop(rim, 0, hex(dark ? 0xb0a0ff : 0xf0e4ff), dark ? 0.45 : 1.0);
    addStop(rim, 1, hex(dark ? 0x6a58c0 : 0x9a80e0), dark ? 0.3 : 1.0);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, s * (dark ? 0.012 : 0.02));
    cairo_stroke(cr);
    // cairo_set_source holds its own reference, so this gives up only the one from creating the
    // pattern.
    cairo_pattern_destroy(rim);
    if (!dark) {
        const double i = s * 0.03;
        // Reducing the radius by the same `i` as the inset keeps both corner arcs concentric and
        // the gap even: 0.09 s becomes 0.06 s.
        roundedRect(cr, b.x + i, b.y + i, b.w - 2 * i, b.h - 2 * i, b.r - i);
        setColor(cr, hex(0xd8c8ff), 0.25);
        cairo_set_line_width(cr, s * 0.006);
        cairo_stroke(cr);
        for (double x : {b.x + b.r * 0.55, b.x + b.w - b.r * 0.55})
            for (double y : {b.y + b.r * 0.55, b.y + b.h - b.r * 0.55})
                sparkle(cr, x, y, s * 0.03, 0.8, hex(0xf0e8ff));
    }
}

void paintBanner(cairo_t* cr, double w, double h) {
    // The width limit stops the tails from eating up a narrow banner. At 400 x 100 the tail is 64,
    // from the width; at 1000 x 100 it is 90, from the height.
    const double tail = std::min(h * 0.9, w * 0.16);
    const double bandTop = h * 0.08, bandH = h * 0.68, drop = h * 0.2;
    const Rgb face = hex(0x9a3ad0), deep = hex(0x5a1a8a), gold = hex(0xffd470);
    // Tails behind the band, notched at the ends.
    for (int side = 0; side < 2; ++side) {
        // `dir` points from the outer end towards the middle, so one set of offsets draws both
        // sides.
        const double dir = side == 0 ? 1 : -1;
        const double x0 = side == 0 ? 0 : w;
        // The tail is longer than its visible part: with tail = 64 it reaches x = 89.6, while the
        // band starts at 57.6 and covers the rest. The tails must therefore be painted before the
        // band.
        const double x1 = x0 + dir * (tail * 1.4);
        cairo_move_to(cr, x0, bandTop + drop);
        cairo_line_to(cr, x1, bandTop + drop);
        cairo_line_to(cr, x1, bandTop + drop + bandH);
        cairo_line_to(cr, x0, bandTop + drop + bandH);
        cairo_line_to(cr, x0 + dir * tail * 0.45, bandTop + drop + bandH / 2);
        cairo_close_path(cr);
        setVertical(cr, bandTop + drop, darken(face, 0.15), bandTop + drop + bandH, deep);
        cairo_fill(cr);
        // The fold where the tail tucks under the band.
        cairo_move_to(cr, x1, bandTop + bandH);
        // The triangle fills the step between the band's lower edge and the tail's, y 76 to 96 at
        // a height of 100, and narrows towards the middle.
        cairo_line_to(cr, x1, bandTop + drop + bandH);
        cairo_line_to(cr, x1 + dir * tail * 0.5, bandTop + bandH);
        cairo_close_path(cr);
        setColor(cr, darken(deep, 0.45));
        cairo_fill(cr);
    }
    const Rect b{tail * 0.9, bandTop, w - tail * 1.8, bandH, bandH * 0.12};
    blurredShape(cr, h * 0.05, 0, h * 0.04, {0, 0, 0}, 0.45, [&b](cairo_t* c) {
        rectPath(c, b);
        cairo_fill(c);
    });
    rectPath(cr, b);
    setVertical(cr, b.y, lighten(face, 0.25), b.y + b.h, deep);
    cairo_fill(cr);
    glossOver(cr, b.y, b.y + b.h * 0.55, 0.35, [&b](cairo_t* c) {
        rectPath(c, b);
        cairo_fill(c);
    });
    // Both gold lines are gathered in one path and stroked together below. They stop one corner
    // radius short of the ends to keep clear of the rounded corners.
    for (double y : {b.y + bandH * 0.1, b.y + bandH * 0.9}) {
        cairo_move_to(cr, b.x + b.r, y);
        cairo_line_to(cr, b.x + b.w - b.r, y);
    }
    setColor(cr, gold, 0.9);
    cairo_set_line_width(cr, h * 0.035);
    cairo_stroke(cr);
    rectPath(cr, b);
    setColor(cr, hex(0x2a0a40), 0.9);
    cairo_set_line_width(cr, h * 0.02);
    cairo_stroke(cr);
}

// `top` and `bottom` are the ends of the face gradient, `lip` the colour of the edge showing
// beneath it. `description` completes the phrase started in addInterfaceSprites.
struct ButtonColour {
    const char* name;
    const char* description;
    uint32_t top, bottom, lip;
};

// The first entry also colours the round button, so reordering the table changes that sprite. The
// table must outlive addInterfaceSprites, whose callbacks keep references to its entries.
constexpr ButtonColour kButtons[] = {
    {"button", "violet", 0xb884ff, 0x6a34d0, 0x3a1880},
    {"button_green", "green", 0x8cf07a, 0x2aa83a, 0x12601e},
    {"button_red", "red", 0xff8a8a, 0xd6283e, 0x7a0c1c},
    {"button_blue", "blue", 0x8ad4ff, 0x2a74e0, 0x123c8a},
    {"button_gold", "gold", 0xffe68a, 0xf0a020, 0x8a4c06},
    {"button_grey", "grey (disabled)", 0xb4b2c0, 0x6e6c7e, 0x3c3a48},
};

void paintButton(cairo_t* cr, double w, double h, const ButtonColour& c) {
    const double s = std::min(w, h);
    // `body` and `base` are equal in size, with `base` lower by `lip`. At 260 x 100 the face ends
    // at y = 84.6 and the base at 91.6, so a 7 pixel strip shows below the face and gives the
    // button its thickness.
    const double m = s * 0.06, lip = s * 0.07;
    const Rect body{m, m * 0.6, w - 2 * m, h - 2 * m - lip, s * 0.3};
    const Rect base{m, m * 0.6 + lip, w - 2 * m, h - 2 * m - lip, s * 0.3};
    blurredShape(cr, m, 0, m * 0.5, {0, 0, 0}, 0.5, [&base](cairo_t* cx) {
        rectPath(cx, base);
        cairo_fill(cx);
    });
    rectPath(cr, base);
    setColor(cr, hex(c.lip));
    cairo_fill(cr);
    rectPath(cr, body);
    setVertical(cr, body.y, hex(c.top), body.y + body.h, hex(c.bottom));
    cairo_fill(cr);
    // Gloss: a lighter rounded band over the top half.
    const double gi = s * 0.05;
    const Rect gloss{body.x + gi, body.y + gi * 0.6, body.w - 2 * gi, body.h * 0.46, body.r * 0.8};
    rectPath(cr, gloss);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, gloss.y, 0, gloss.y + gloss.h);
    // The white nearly vanishes at the lower end, so the band does not finish in a hard edge
    // across the face.
    addStop(g, 0, {1, 1, 1}, 0.6);
    addStop(g, 1, {1, 1, 1}, 0.08);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    rectPath(cr, body);
    setColor(cr, lighten(hex(c.top), 0.5), 0.5);
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
    // Covers face and lip together, from the top of `body` to the bottom of `base`, so the dark
    // line goes round the whole button and not between the two.
    const Rect outline{base.x, body.y, base.w, base.y + base.h - body.y, s * 0.3};
    rectPath(cr, outline);
    setColor(cr, darken(hex(c.lip), 0.5), 0.9);
    cairo_set_line_width(cr, s * 0.025);
    cairo_stroke(cr);
}

void paintRoundButton(cairo_t* cr) {
    const ButtonColour& c = kButtons[0];
    // Leaves the colour to the caller, which lets the blurred shadow and the lip share it at
    // different heights.
    auto disc = [](cairo_t* cx, double dy) {
        circle(cx, 0, dy, 0.84);
        cairo_fill(cx);
    };
    blurredShape(cr, 0.06, 0, 0.06, {0, 0, 0}, 0.5, [&disc](cairo_t* cx) { disc(cx, 0.06); });
    setColor(cr, hex(c.lip));
    disc(cr, 0.08);
    circle(cr, 0, 0, 0.84);
    // The gradient's inner circle sits up and to the left, so the light seems to come from there,
    // matching the highlight added below.
    cairo_pattern_t* p = cairo_pattern_create_radial(-0.2, -0.35, 0.05, 0, 0, 0.9);
    addStop(p, 0, lighten(hex(c.top), 0.2));
    addStop(p, 1, hex(c.bottom));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ovalHighlight(cr, -0.4, 0.62, 0.36, -0.76, -0.04, 0.6, 0.05);
    // Centred halfway between the face at 0 and the lip at 0.08. With half the line width added,
    // the ring reaches from y = -0.84 to 0.92, exactly the outer limits of the two discs.
    circle(cr, 0, 0.04, 0.86);
    setColor(cr, darken(hex(c.lip), 0.5), 0.9);
    cairo_set_line_width(cr, 0.04);
    cairo_stroke(cr);
}

// Kind 0 paints the empty trough, kinds 1 to 3 a fill. Both use the same box, so a fill drawn at
// the trough's size lies exactly over it. The ends are half circles, which needs w to be at least
// h.
void paintBar(cairo_t* cr, double w, double h, int kind) {
    const double s = std::min(w, h);
    const double m = s * 0.06;
    const Rect b{m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2};
    if (kind == 0) {
        rectPath(cr, b);
        // Opaque: a bright moon or planet of the background must not show through the trough.
        setVertical(cr, b.y, hex(0x06041a), b.y + b.h, hex(0x1c1640), 1.0);
        cairo_fill(cr);
        innerShadow(cr, b, s * 0.12, s * 0.08, 0.7);
        rectPath(cr, b);
        cairo_pattern_t* rim = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
        // Dark above and light below is the reverse of a raised edge, so the trough looks sunk.
        addStop(rim, 0, {0, 0, 0}, 0.5);
        addStop(rim, 1, hex(0xb8a8ff), 0.5);
        cairo_set_source(cr, rim);
        cairo_set_line_width(cr, s * 0.06);
        cairo_stroke(cr);
        cairo_pattern_destroy(rim);
        return;
    }
    static const uint32_t kFill[][3] = {
        {0xfff0a0, 0xf8b020, 0xa05a08},  // score: gold
        {0xb0ffd0, 0x28d080, 0x0a6a44},  // time: green
        {0xb8d8ff, 0x5a6aff, 0x2a1ca0},  // mana: blue-violet
    };
    // Kind 0 has returned by now, so the rows start at kind 1. There is no range check: `kind`
    // must be 1 to 3.
    const auto& c = kFill[kind - 1];
    rectPath(cr, b);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    addStop(p, 0, hex(c[0]));
    addStop(p, 0.45, hex(c[1]));
    addStop(p, 1, hex(c[2]));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Inset by half the end radius on each side to stay clear of the round ends. At 800 x 100 the
    // bar is 788 wide with radius 44, and the gloss is 744 wide, starting at x = 28. Its radius is
    // half its own height.
    const Rect gloss{b.x + b.r * 0.5, b.y + b.h * 0.1, b.w - b.r, b.h * 0.36, b.h * 0.18};
    rectPath(cr, gloss);
    setColor(cr, {1, 1, 1}, 0.5);
    cairo_fill(cr);
    rectPath(cr, b);
    setColor(cr, darken(hex(c[2]), 0.4), 0.8);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
}

// The centre is shifted down by 0.04; the facets in paintStar fan out from the same point, so both
// values must change together.
std::vector<Pt> starOutline(double r) {
    return starPoints(5, r, r * 0.48, 0, {0, 0.04});
}

// `on` picks the colours and strengths, `big` adds the facets and the inner star. The glow and the
// two extra sparkles need both.
void paintStar(cairo_t* cr, bool on, bool big) {
    const double r = 0.9;
    const auto pts = starOutline(r);
    auto fill = [&pts](cairo_t* c) {
        roundedPolygon(c, pts, 0.06);
        cairo_fill(c);
    };
    // The glow goes first so that the drop shadow and the star lie on top of it.
    if (on && big) blurredShape(cr, 0.12, 0, 0, hex(0xffd040), 0.8, fill);
    blurredShape(cr, 0.05, 0, 0.06, {0, 0, 0}, on ? 0.45 : 0.3, fill);
    const Rgb light = on ? hex(0xfff6b0) : hex(0x6a648a);
    const Rgb mid = on ? hex(0xffc820) : hex(0x3e3860);
    const Rgb dark = on ? hex(0xc07008) : hex(0x1e1a36);
    roundedPolygon(cr, pts, 0.06);
    cairo_pattern_t* p = cairo_pattern_create_radial(-0.2, -0.3, 0.05, 0, 0, 1.0);
    addStop(p, 0, light);
    addStop(p, 0.55, mid);
    addStop(p, 1, dark);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (big) {
        // Facets: each point split into a lit and a shaded half.
        const Pt centre{0, 0.04};
        for (size_t i = 0; i < pts.size(); ++i) {
            // Each facet is the triangle between the centre and two neighbouring outline points;
            // the modulo joins the last point to the first. Light and dark alternate by index,
            // which closes without two equal neighbours only if the number of points is even.
            const Pt a = pts[i], b = pts[(i + 1) % pts.size()];
            cairo_move_to(cr, centre.x, centre.y);
            cairo_line_to(cr, a.x, a.y);
            cairo_line_to(cr, b.x, b.y);
            cairo_close_path(cr);
            setColor(cr, i % 2 == 0 ? Rgb{1, 1, 1} : Rgb{0, 0, 0}, i % 2 == 0 ? 0.18 : 0.14);
            cairo_fill(cr);
        }
        // A smaller star around the same centre, with outer radius 0.495, drawn as a faint
        // engraved line.
        roundedPolygon(cr, starOutline(r * 0.55), 0.04);
        setColor(cr, {1, 1, 1}, on ? 0.35 : 0.12);
        cairo_set_line_width(cr, 0.025);
        cairo_stroke(cr);
    }
    glossOver(cr, -0.9, 0.05, on ? 0.5 : 0.2, [&pts](cairo_t* c) {
        roundedPolygon(c, pts, 0.06);
        cairo_fill(c);
    });
    // The outline follows the gloss so that its upper part is not whitened.
    roundedPolygon(cr, pts, 0.06);
    setColor(cr, on ? hex(0x6a3404) : hex(0x100c20), 0.9);
    cairo_set_line_width(cr, big ? 0.04 : 0.05);
    cairo_stroke(cr);
    if (on) sparkle(cr, -0.2, -0.3, big ? 0.2 : 0.16, 0.95);
    if (on && big) {
        sparkle(cr, 0.72, -0.62, 0.14, 0.9, hex(0xfff0b0));
        sparkle(cr, -0.7, 0.6, 0.1, 0.8, hex(0xfff0b0));
    }
}

void paintBurst(cairo_t* cr) {
    constexpr int kRays = 18;
    for (int i = 0; i < kRays; ++i) {
        // Rays are 20 degrees, about 0.349 rad, apart. A long and a short neighbour together take
        // up 0.1 + 0.07 = 0.17 rad of that, so there is always a gap between them.
        const double a = 2 * kPi * i / kRays;
        const double len = (i % 2 == 0) ? 0.98 : 0.72;
        const double half = (i % 2 == 0) ? 0.1 : 0.07;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, len * std::cos(a - half), len * std::sin(a - half));
        // The middle of the end is pushed out by 2 percent to make a blunt point. For long rays
        // that gives 0.98 * 1.02 = 0.9996, just inside the gradient's radius of 1.
        cairo_line_to(cr, len * 1.02 * std::cos(a), len * 1.02 * std::sin(a));
        cairo_line_to(cr, len * std::cos(a + half), len * std::sin(a + half));
        cairo_close_path(cr);
    }
    // All the rays are still one path, so a single fill gives them a common fade from the centre
    // to nothing at radius 1.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1.0);
    addStop(p, 0, hex(0xffffff), 1.0);
    addStop(p, 0.3, hex(0xffe480), 0.95);
    addStop(p, 0.7, hex(0xff9a30), 0.6);
    addStop(p, 1, hex(0xff6a20), 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Covers the hub, where the rays meet in narrow wedges.
    glowDisc(cr, 0, 0, 0.6, hex(0xfff4c0), 0.9);
}

void paintLogo(cairo_t* cr) {
    const Rgb violet = hex(0xb080ff), gold = hex(0xffd878);
    glowDisc(cr, 0, 0, 1.0, hex(0x8a5aff), 0.6);
    // Flourishes either side.
    for (int side = -1; side <= 1; side += 2) {
        // Multiplying each x by `side` mirrors the curves. The lambda sets its line width but no
        // colour, so it serves both the blurred glow and the sharp line drawn over it.
        auto swoosh = [side](cairo_t* c) {
            cairo_move_to(c, side * 0.86, 0.1);
            cairo_curve_to(c, side * 1.3, -0.45, side * 1.7, 0.1, side * 1.9, -0.3);
            cairo_move_to(c, side * 0.88, 0.3);
            cairo_curve_to(c, side * 1.2, 0.05, side * 1.45, 0.45, side * 1.7, 0.2);
            cairo_set_line_width(c, 0.05);
            cairo_stroke(c);
        };
        blurredShape(cr, 0.06, 0, 0, violet, 0.9, swoosh);
        setColor(cr, hex(0xf0e4ff), 0.95);
        swoosh(cr);
        sparkle(cr, side * 1.9, -0.3, 0.12, 1.0, gold);
        sparkle(cr, side * 1.7, 0.2, 0.08, 0.9);
        sparkle(cr, side * 1.25, -0.62, 0.09, 0.8, hex(0xe8d8ff));
    }
    // The rune circle: two rings with marks between them.
    circle(cr, 0, 0, 0.86);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, -0.2, 0.05, 0, 0, 0.86);
    addStop(p, 0, hex(0x5a3aa8));
    addStop(p, 1, hex(0x1a1044));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    auto rings = [](cairo_t* c) {
        circle(c, 0, 0, 0.86);
        circle(c, 0, 0, 0.7);
        cairo_set_line_width(c, 0.035);
        cairo_stroke(c);
        for (int i = 0; i < 24; ++i) {
            const double a = 2 * kPi * i / 24;
            // Every third mark is longer, which makes 8 long ones of 24, one per 45 degrees. They
            // run from 0.74 to at most 0.83 and so touch neither ring, whose facing edges are at
            // 0.7175 and 0.8425.
            const double r0 = 0.74, r1 = (i % 3 == 0) ? 0.83 : 0.79;
            cairo_move_to(c, r0 * std::cos(a), r0 * std::sin(a));
            cairo_line_to(c, r1 * std::cos(a), r1 * std::sin(a));
        }
        cairo_set_line_width(c, 0.022);
        cairo_stroke(c);
    };
    blurredShape(cr, 0.05, 0, 0, violet, 1.0, rings);
    setColor(cr, hex(0xe8dcff));
    rings(cr);
    // Crescent moon in the middle.
    cairo_push_group(cr);
    // The moon is built in a group of its own, because the erasing below would otherwise also cut
    // through the rune circle behind it.
    circle(cr, 0, 0, 0.5);
    setVertical(cr, -0.5, hex(0xfff4c0), 0.5, hex(0xf0a830));
    cairo_fill(cr);
    // DEST_OUT removes what is already drawn wherever the new shape is opaque, so only the alpha
    // of the black source matters. Popping the group brings back the previous operator.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    circle(cr, 0.2, -0.14, 0.42);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_save(cr);
    cairo_pattern_t* moon = cairo_get_source(cr);
    // cairo_get_source returns a borrowed pointer. The extra reference keeps the moon alive when
    // another source replaces it, and the destroy after painting gives it back.
    cairo_pattern_reference(moon);
    blurredShape(cr, 0.06, 0, 0, gold, 0.9, [moon](cairo_t* c) {
        circle(c, 0, 0, 0.5);
        circle(c, 0.2, -0.14, 0.42);
        // Even-odd leaves out the area where both circles overlap, so the crescent's hollow gets
        // no shape of its own to glow.
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(c);
    });
    // Set again because the moon has to be the source for the paint, whatever the glow left there.
    // It goes on after the glow to keep its edge sharp.
    cairo_set_source(cr, moon);
    cairo_paint(cr);
    cairo_pattern_destroy(moon);
    cairo_restore(cr);
    sparkle(cr, 0.22, 0.12, 0.16, 1.0, hex(0xfff8e0));
    sparkle(cr, 0.42, -0.3, 0.08, 0.9);
}

}  // namespace

// Appends to `out` and leaves existing entries alone. The callbacks may run long after this
// returns, so they capture either values or references to static data. Entries whose flag is false
// ignore the width and height and draw in units around the origin.
void addInterfaceSprites(std::vector<SpriteDef>& out) {
    out.push_back({"panel", 1.5f, "popup panel: rounded, gradient, light border", true,
                   [](cairo_t* cr, double w, double h) { paintPanel(cr, w, h, false); }});
    out.push_back({"panel_dark", 2.0f, "dark translucent panel for HUD boxes", true,
                   [](cairo_t* cr, double w, double h) { paintPanel(cr, w, h, true); }});
    out.push_back({"panel_dark_solid", 2.0f, "the dark panel, opaque: hint strips over the board",
                   true, [](cairo_t* cr, double w, double h) { paintPanel(cr, w, h, true, 1.0); }});
    out.push_back({"panel_banner", 4.0f, "ribbon banner for titles", true, paintBanner});
    out.push_back({"bubble", 2.0f, "speech bubble, its tail at the lower left", true, paintBubble});
    // The loop variable must stay a reference: the callback captures what it refers to, and a copy
    // would be gone after each pass.
    for (const ButtonColour& c : kButtons)
        out.push_back({c.name, 2.6f, std::string("glossy rounded button, ") + c.description, true,
                       [&c](cairo_t* cr, double w, double h) { paintButton(cr, w, h, c); }});
    out.push_back({"button_round", 1.0f, "glossy circular button", false,
                   [](cairo_t* cr, double, double) { paintRoundButton(cr); }});
    // The position in this list is passed to paintBar as `kind`, so names, texts and the rows of
    // its colour table must keep the same order.
    static const char* const kBars[] = {"bar_back", "bar_fill_score", "bar_fill_time",
                                        "bar_fill_mana"};
    static const char* const kBarText[] = {"progress bar trough", "score bar fill (gold)",
                                           "time bar fill (green)", "mana bar fill (blue)"};
    // `i` is captured by value because it changes with each pass and ends with the loop.
    for (int i = 0; i < 4; ++i)
        out.push_back({kBars[i], 8.0f, kBarText[i], true,
                       [i](cairo_t* cr, double w, double h) { paintBar(cr, w, h, i); }});
    struct StarEntry {
        const char* name;
        const char* description;
        bool on, big;
    };
    // Static because the callbacks refer to these entries after the function has returned.
    static const StarEntry kStars[] = {{"star_on", "goal star, earned", true, false},
                                       {"star_off", "goal star, not earned", false, false},
                                       {"star_big_on", "result star, earned", true, true},
                                       {"star_big_off", "result star, not earned", false, true}};
    for (const StarEntry& s : kStars)
        out.push_back({s.name, 1.0f, s.description, false,
                       [&s](cairo_t* cr, double, double) { paintStar(cr, s.on, s.big); }});
    out.push_back({"combo_burst", 1.0f, "starburst behind combo text", false,
                   [](cairo_t* cr, double, double) { paintBurst(cr); }});
    out.push_back({"spark", 1.0f, "small glowing particle", false, [](cairo_t* cr, double, double) {
                       glowDisc(cr, 0, 0, 1.0, hex(0xfff4d0), 0.9);
                       sparkle(cr, 0, 0, 0.8, 1.0);
                   }});
    out.push_back({"circle", 1.0f, "plain white disc", false, [](cairo_t* cr, double, double) {
                       circle(cr, 0, 0, 1.0);
                       cairo_set_source_rgb(cr, 1, 1, 1);
                       cairo_fill(cr);
                   }});
    out.push_back({"white", 1.0f, "plain white rectangle", true, [](cairo_t* cr, double, double) {
                       cairo_set_source_rgb(cr, 1, 1, 1);
                       // Paints the whole surface without a path, so the size is not needed.
                       cairo_paint(cr);
                   }});
    out.push_back({"glow", 1.0f, "soft radial white glow", false, [](cairo_t* cr, double, double) {
                       cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1.0);
                       addStop(p, 0, {1, 1, 1}, 1.0);
                       // The stops fall faster than a straight fade, which would still have 0.7
                       // here and 0.35 at the next one, so the core is bright and the edge soft.
                       addStop(p, 0.3, {1, 1, 1}, 0.55);
                       addStop(p, 0.65, {1, 1, 1}, 0.15);
                       addStop(p, 1, {1, 1, 1}, 0);
                       cairo_set_source(cr, p);
                       // Filling everything is harmless: beyond radius 1 the gradient goes on with
                       // its transparent last stop.
                       cairo_paint(cr);
                       cairo_pattern_destroy(p);
                   }});
    out.push_back({"logo", 2.0f, "title emblem: glowing rune circle with a crescent", false,
                   [](cairo_t* cr, double, double) { paintLogo(cr); }});
}

}  // namespace vantor::art
