// The twelve rune levels and the things that sit on the board with them (obstacles, overlays).

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "art/ArtKit.h"

namespace vantor::art {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadius = 0.8;  // outline radius inside the 2-unit box: leaves a soft margin

// The silhouettes of the gems. outlinePath() must have a case for each value; one without a case
// would add no path, and the gem would come out without a body.
enum class Outline {
    Circle,
    RoundSquare,
    Hexagon,
    Diamond,
    Octagon,
    Shield,
    Pentagon,
    Triangle,
    Flower,
    Star6,
    Scallop,
    Star8
};

// The look of one rune level. light, base and dark are the stops of the body gradient, and they
// also tint the rim, facet, glyph and edge. With prismatic set, a rainbow replaces them in the
// body only.
struct RuneStyle {
    Rgb light, base, dark;
    Outline outline;
    std::vector<Pt> glyph;  // engraved strokes; a break between strokes is a NaN point
    double aura = 0;        // strength of the outer glow for the rare levels
    Rgb auraColour{1, 1, 1};
    bool prismatic = false;
};

// NaN compares unequal even to itself, so glyphPath() has to find breaks with std::isnan, not with
// ==.
constexpr double kBreak = std::numeric_limits<double>::quiet_NaN();

// Adds a closed curve whose distance from the origin is radius(angle). The parameter is a plain
// function pointer, so the lambdas passed in cannot capture, which is why they use kRadius and not
// the local r of outlinePath().
void polarPath(cairo_t* cr, double (*radius)(double)) {
    constexpr int kSteps = 96;
    for (int i = 0; i < kSteps; ++i) {
        // Starts at the top, since y grows downward, and advances 3.75 degrees a step. The last
        // step stops one short of the start and cairo_close_path() joins the two.
        const double a = 2 * kPi * i / kSteps - kPi / 2;
        const double r = radius(a);
        if (i == 0)
            cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
        else
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Adds the silhouette to the current path and leaves painting to the caller. Nothing here clears
// an earlier path, so the previous one must already have been used up by a fill, stroke or clip.
void outlinePath(cairo_t* cr, Outline o, double scale) {
    cairo_save(cr);
    // Cairo stores path points already transformed, so the scaled shape survives the restore below
    // while line widths set later stay unscaled. A scale of 0.7 turns the 0.8 radius into 0.56.
    cairo_scale(cr, scale, scale);
    const double r = kRadius;
    switch (o) {
        case Outline::Circle:
            circle(cr, 0, 0, r * 0.97);
            break;
        case Outline::RoundSquare:
            roundedRect(cr, -r * 0.86, -r * 0.86, r * 1.72, r * 1.72, 0.28);
            break;
        case Outline::Hexagon:
            roundedPolygon(cr, regularPolygon(6, r * 1.02, 0), 0.12);
            break;
        case Outline::Diamond:
            // Slightly taller than wide: the corners lie 0.864 above and below the centre and 0.76
            // to each side, before rounding.
            roundedPolygon(cr, {{0, -r * 1.08}, {r * 0.95, 0}, {0, r * 1.08}, {-r * 0.95, 0}},
                           0.14);
            break;
        case Outline::Octagon:
            roundedPolygon(cr, regularPolygon(8, r * 1.0, kPi / 8), 0.08);
            break;
        case Outline::Shield:
            // The right and left curves mirror each other and meet in the bottom tip at y = 0.816;
            // a change to one side needs the same change on the other.
            cairo_move_to(cr, -r * 0.88, -r * 0.78);
            cairo_curve_to(cr, -r * 0.4, -r * 0.92, r * 0.4, -r * 0.92, r * 0.88, -r * 0.78);
            cairo_curve_to(cr, r * 0.92, r * 0.05, r * 0.6, r * 0.7, 0, r * 1.02);
            cairo_curve_to(cr, -r * 0.6, r * 0.7, -r * 0.92, r * 0.05, -r * 0.88, -r * 0.78);
            cairo_close_path(cr);
            break;
        case Outline::Pentagon:
            roundedPolygon(cr, regularPolygon(5, r * 1.06, 0, {0, 0.06}), 0.14);
            break;
        case Outline::Triangle:
            // A triangle reaches 0.976 from its centre to a corner but only 0.488 to the opposite
            // side, so its centre is moved down by 0.2 to sit better in the box. The pentagon
            // above gets a smaller shift of 0.06 for the same imbalance.
            roundedPolygon(cr, regularPolygon(3, r * 1.22, 0, {0, 0.2}), 0.3);
            break;
        case Outline::Flower:
            // Four petals, one of them at the top: the radius swings between 0.8 at a petal's tip
            // and 0.544 in the notches.
            polarPath(cr, [](double a) { return kRadius * (0.84 + 0.16 * std::cos(4 * a)); });
            break;
        case Outline::Star6:
            roundedPolygon(cr, starPoints(6, r * 1.06, r * 0.7, 0), 0.08);
            break;
        case Outline::Scallop:
            // Ten shallow lobes, with the radius between 0.688 and 0.8. At the top cos(10a) is -1,
            // so a dip lies there, not a lobe.
            polarPath(cr, [](double a) { return kRadius * (0.93 + 0.07 * std::cos(10 * a)); });
            break;
        case Outline::Star8:
            roundedPolygon(cr, starPoints(8, r * 1.08, r * 0.78, kPi / 8), 0.05);
            break;
    }
    cairo_restore(cr);
}

// Turns a glyph's point list into separate strokes. The pen flag is down while a stroke continues;
// a break lifts it, so the next point starts a stroke with a move. For {A, B, break, C, D} the
// result is the lines A-B and C-D, with nothing between B and C. The break itself is not passed to
// cairo.
void glyphPath(cairo_t* cr, const std::vector<Pt>& pts) {
    bool pen = false;
    for (const Pt& p : pts) {
        if (std::isnan(p.x)) {
            pen = false;
        } else if (!pen) {
            cairo_move_to(cr, p.x, p.y);
            pen = true;
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
    }
}

// The position in this list is the rune level, and addRuneSprites() looks up levels 0 to 11, so
// the twelve entries must keep their order and number. Glyph coordinates have y growing downward:
// {0, -0.42} is the upper end of a stroke.
const std::vector<RuneStyle>& runeStyles() {
    const Pt br{kBreak, kBreak};
    // Built once, on the first call; the returned reference stays valid afterwards and painting
    // does not rebuild the list.
    static const std::vector<RuneStyle> styles = {
        {hex(0xe4e4ec), hex(0x8c8c9c), hex(0x34343f), Outline::Circle, {{0, -0.42}, {0, 0.42}}},
        {hex(0xc4f2d8),
         hex(0x48aa7c),
         hex(0x165038),
         Outline::RoundSquare,
         {{-0.14, 0.42},
          {-0.14, -0.42},
          br,
          {-0.14, 0.02},
          {0.24, -0.22},
          br,
          {-0.14, -0.2},
          {0.22, -0.42}}},
        {hex(0xd6f4ff),
         hex(0x4fbdf0),
         hex(0x155e96),
         Outline::Hexagon,
         {{-0.22, 0.4}, {-0.22, -0.4}, {0.22, -0.16}, {0.22, 0.4}}},
        {hex(0xb4c8ff),
         hex(0x3060e6),
         hex(0x0c1a70),
         Outline::Diamond,
         {{-0.14, -0.42}, {-0.14, 0.42}, br, {-0.14, -0.22}, {0.2, 0}, {-0.14, 0.22}}},
        {hex(0xeacfff),
         hex(0x9b4fe2),
         hex(0x3c1272),
         Outline::Octagon,
         {{-0.18, 0.42}, {-0.18, -0.42}, {0.18, -0.2}, {-0.18, 0.0}, {0.2, 0.42}}},
        {hex(0xffd6ea),
         hex(0xf0649f),
         hex(0x861a4e),
         Outline::Shield,
         {{0.2, -0.36}, {-0.18, 0}, {0.2, 0.36}}},
        {hex(0xffa0a6),
         hex(0xdc1c38),
         hex(0x5e0410),
         Outline::Pentagon,
         // A lightning zig-zag: a crossed glyph here would read as the X-block obstacle.
         {{-0.2, 0.42}, {0.2, 0.14}, {-0.2, -0.14}, {0.2, -0.42}}},
        {hex(0xffe2a4),
         hex(0xf08a1c),
         hex(0x783404),
         Outline::Triangle,
         {{-0.1, -0.2}, {-0.1, 0.45}, br, {-0.1, -0.2}, {0.18, 0.0}, {-0.1, 0.18}}},
        {hex(0xfff6c0),
         hex(0xf0c02c),
         hex(0x8a5c06),
         Outline::Flower,
         {{-0.22, -0.4},
          {-0.22, 0.4},
          br,
          {0.22, -0.4},
          {0.22, 0.4},
          br,
          {-0.22, -0.12},
          {0.22, 0.12}},
         0.35,
         hex(0xffd860)},
        {hex(0xc4ffd8),
         hex(0x14d46c),
         hex(0x03502a),
         Outline::Star6,
         {{0, 0.4}, {0, -0.4}, br, {0, -0.04}, {-0.26, -0.34}, br, {0, -0.04}, {0.26, -0.34}},
         0.6,
         hex(0x40ff90)},
        {hex(0xffffff),
         hex(0xc080ff),
         hex(0x402080),
         Outline::Scallop,
         {{-0.3, 0.4}, {0.22, -0.12}, {0, -0.4}, {-0.22, -0.12}, {0.3, 0.4}},
         0.7,
         hex(0xe0b0ff),
         true},
        {hex(0xffffff),
         hex(0xfff0c4),
         hex(0xc88a20),
         Outline::Star8,
         {{-0.26, -0.3}, {-0.26, 0.3}, {0.26, -0.3}, {0.26, 0.3}, {-0.26, -0.3}},
         0.95,
         hex(0xffe9a0)},
    };
    return styles;
}

// Paints from back to front: rays, aura, shadow, body, then rim glow, facet, glyph and gloss
// clipped to the gem, and lastly the edge and twinkle on top. level only selects the special
// treatment of the two highest runes; the rest comes from the style.
void paintRune(cairo_t* cr, const RuneStyle& s, int level) {
    auto fillOutline = [&s](cairo_t* c) {
        outlinePath(c, s.outline, 1.0);
        cairo_fill(c);
    };
    if (level == 11) {
        // Radiant: soft rays behind the gem.
        for (int i = 0; i < 16; ++i) {
            // The rays are 22.5 degrees apart and turned by half a step, so none lies exactly on
            // an axis.
            const double a = 2 * kPi * i / 16 + kPi / 16;
            // Long and short rays alternate. The gradient below reaches zero alpha at 0.96, the
            // length of the long ones, so their tips fade out inside the box.
            const double len = (i % 2 == 0) ? 0.96 : 0.84;
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, len * std::cos(a - 0.05), len * std::sin(a - 0.05));
            cairo_line_to(cr, len * std::cos(a + 0.05), len * std::sin(a + 0.05));
            cairo_close_path(cr);
        }
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0.3, 0, 0, 0.96);
        addStop(p, 0, hex(0xfff2b0), 0.9);
        addStop(p, 1, hex(0xffd060), 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // The context holds its own reference to the source pattern, so ours can be released once
        // it has been set. The same pairing recurs for the other gradients.
        cairo_pattern_destroy(p);
    }
    // aura serves as the switch and as the opacity: 0 skips the glow, while level 8 gets 0.35 and
    // level 11 gets 0.95.
    if (s.aura > 0) blurredShape(cr, 0.14, 0, 0, s.auraColour, s.aura, fillOutline);
    blurredShape(cr, 0.06, 0, 0.07, {0, 0, 0}, 0.5, fillOutline);

    // Body: a radial gradient lit from the top left.
    outlinePath(cr, s.outline, 1.0);
    cairo_pattern_t* body = cairo_pattern_create_radial(-0.28, -0.36, 0.04, -0.1, -0.1, 1.15);
    if (s.prismatic) {
        const uint32_t rainbow[] = {0xffffff, 0xffb0d8, 0xffd890, 0xa0ffc0,
                                    0x90d0ff, 0xb090ff, 0x7040c0};
        // The seven colours spread evenly from 0 to 1 in steps of 1/6. The divisor must stay a
        // double, since integer division would put the first six stops at 0, and both numbers
        // depend on the array's length.
        for (int i = 0; i < 7; ++i)
            addStop(body, i / 6.0, hex(rainbow[i]));
    } else {
        addStop(body, 0, s.light);
        addStop(body, 0.5, s.base);
        addStop(body, 1, s.dark);
    }
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    // Everything up to the matching restore is clipped to the gem, so glows and gloss cannot spill
    // over its edge.
    cairo_save(cr);
    outlinePath(cr, s.outline, 1.0);
    // Clipping also clears the current path, so the next outline starts from an empty one.
    cairo_clip(cr);
    // Inner glow along the rim.
    blurredShape(cr, 0.1, 0, 0, lighten(s.base, 0.6), 0.6, [&s](cairo_t* c) {
        outlinePath(c, s.outline, 1.0);
        // The stroke is centred on the outline and the clip hides its outer half, which leaves a
        // glow running inward from the rim.
        cairo_set_line_width(c, 0.12);
        cairo_stroke(c);
    });
    // Table facet: a smaller copy of the outline, lit from above.
    outlinePath(cr, s.outline, 0.7);
    cairo_pattern_t* facet = cairo_pattern_create_linear(0, -0.6, 0, 0.6);
    addStop(facet, 0, lighten(s.base, 0.45), 0.45);
    addStop(facet, 1, darken(s.base, 0.25), 0.3);
    cairo_set_source(cr, facet);
    // Keeps the path, so the thin white line below follows the same facet.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(facet);
    cairo_set_line_width(cr, 0.025);
    setColor(cr, {1, 1, 1}, 0.28);
    cairo_stroke(cr);

    // Engraved glyph: glow, a dark groove just below, a bright core.
    const Rgb ink = level == 11 ? hex(0xb07010) : lighten(s.light, 0.5);
    // The two highest levels get a white glow; the others glow in a lightened version of their own
    // base colour.
    blurredShape(cr, 0.08, 0, 0, level >= 10 ? hex(0xffffff) : lighten(s.base, 0.5), 0.8,
                 [&s](cairo_t* c) {
                     glyphPath(c, s.glyph);
                     cairo_set_line_width(c, 0.12);
                     cairo_stroke(c);
                 });
    cairo_save(cr);
    // Lowers the groove by 0.03 so that it shows under the bright core and not above it. Across a
    // horizontal stroke the groove covers -0.035 to 0.095 and the core -0.0425 to 0.0425, which
    // leaves about 0.05 of dark line below.
    cairo_translate(cr, 0, 0.03);
    glyphPath(cr, s.glyph);
    cairo_restore(cr);
    cairo_set_line_width(cr, 0.13);
    setColor(cr, darken(s.dark, 0.3), 0.7);
    cairo_stroke(cr);
    cairo_save(cr);
    glyphPath(cr, s.glyph);
    cairo_set_line_width(cr, 0.085);
    setColor(cr, ink, 0.98);
    cairo_stroke(cr);
    cairo_restore(cr);

    // Gloss across the top.
    ovalHighlight(cr, -0.42, 0.66, 0.36, -0.8, -0.08, 0.6, 0.03);
    // Ends the clip before the edge is drawn; otherwise the outer half of that stroke would be cut
    // away.
    cairo_restore(cr);

    // Crisp edge and a twinkle.
    outlinePath(cr, s.outline, 1.0);
    cairo_set_line_width(cr, 0.035);
    setColor(cr, darken(s.dark, 0.45), 0.85);
    cairo_stroke(cr);
    sparkle(cr, -0.36, -0.44, 0.15, 0.95);
}

// A rough-edged stone slab, wrapped in two chains.
void paintBanghae(cairo_t* cr) {
    // Corners in order around the slab, deliberately uneven so that the sides do not run straight.
    // The shadow, body, clip, rim and edge all use this one list and therefore stay aligned.
    const std::vector<Pt> slab = {{-0.8, -0.72}, {-0.3, -0.82}, {0.36, -0.78}, {0.82, -0.8},
                                  {0.78, -0.2},  {0.84, 0.4},   {0.76, 0.8},   {0.1, 0.76},
                                  {-0.5, 0.82},  {-0.82, 0.74}, {-0.76, 0.1},  {-0.84, -0.4}};
    auto fillSlab = [&slab](cairo_t* c) {
        roundedPolygon(c, slab, 0.1);
        cairo_fill(c);
    };
    blurredShape(cr, 0.06, 0, 0.07, {0, 0, 0}, 0.6, fillSlab);
    roundedPolygon(cr, slab, 0.1);
    cairo_pattern_t* p = cairo_pattern_create_radial(-0.3, -0.4, 0.05, 0, 0, 1.2);
    addStop(p, 0, hex(0x6a6478));
    addStop(p, 0.6, hex(0x3a3546));
    addStop(p, 1, hex(0x1c1824));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Holds the rim glow and the cracks inside the slab; the main crack runs from near the top to
    // near the bottom edge.
    cairo_save(cr);
    roundedPolygon(cr, slab, 0.1);
    cairo_clip(cr);
    blurredShape(cr, 0.06, 0, 0, hex(0x9890a8), 0.5, [&slab](cairo_t* c) {
        roundedPolygon(c, slab, 0.1);
        cairo_set_line_width(c, 0.1);
        cairo_stroke(c);
    });
    // Cracks with an ember glow deep inside.
    const std::vector<std::vector<Pt>> cracks = {
        {{-0.1, -0.8}, {-0.02, -0.45}, {-0.18, -0.2}, {0.05, 0.1}, {-0.06, 0.42}, {0.12, 0.8}},
        {{-0.18, -0.2}, {-0.5, -0.1}, {-0.84, 0.05}},
        {{0.05, 0.1}, {0.4, 0.2}, {0.58, 0.5}},
        {{-0.02, -0.45}, {0.35, -0.55}, {0.6, -0.45}}};
    // The ember glow goes down first and is wider (0.08 plus the blur) than the dark line of 0.06
    // drawn over it, so red shows along both sides. The side cracks begin at points of the main
    // crack, so moving one of those points means moving both.
    blurredShape(cr, 0.06, 0, 0, hex(0xff4a6a), 0.55, [&cracks](cairo_t* c) {
        for (const auto& k : cracks)
            polyline(c, k);
        cairo_set_line_width(c, 0.08);
        cairo_stroke(c);
    });
    // The cracks are gathered into one path and stroked once, so the nearly opaque colour does not
    // build up where they meet.
    for (const auto& k : cracks)
        polyline(cr, k);
    cairo_set_line_width(cr, 0.06);
    setColor(cr, hex(0x0c0a10), 0.95);
    cairo_stroke(cr);
    // The clip ends here because the chains reach x = 0.86, past the slab's sides.
    cairo_restore(cr);
    roundedPolygon(cr, slab, 0.1);
    cairo_set_line_width(cr, 0.035);
    setColor(cr, hex(0x0c0a10), 0.9);
    cairo_stroke(cr);
    drawChain(cr, {-0.86, -0.62}, {0.86, 0.62}, 0.26, hex(0xa8a8b8));
    drawChain(cr, {0.86, -0.62}, {-0.86, 0.62}, 0.26, hex(0xa8a8b8));
    // Padlock where the chains cross.
    roundedRect(cr, -0.2, -0.08, 0.4, 0.32, 0.06);
    // Running the arc backwards from 0 to pi takes it over the top, since y points down, and so
    // forms the shackle above the lock's body.
    cairo_arc_negative(cr, 0, -0.08, 0.13, 0, kPi);
    setColor(cr, hex(0x14101e));
    cairo_set_line_width(cr, 0.1);
    cairo_stroke_preserve(cr);
    setVertical(cr, -0.2, hex(0xffd86a), 0.24, hex(0xa06410));
    // The gold line is half as wide as the dark one beneath it, which leaves a dark border of
    // 0.025 on each side.
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    // The body is drawn again over the shackle's lower ends, so they seem to enter the lock.
    roundedRect(cr, -0.2, -0.08, 0.4, 0.32, 0.06);
    setColor(cr, hex(0x14101e));
    cairo_set_line_width(cr, 0.05);
    cairo_stroke_preserve(cr);
    setVertical(cr, -0.08, hex(0xffe080), 0.24, hex(0xb06a10));
    // Filling after the stroke covers its inner half, so 0.025 of the dark outline remains around
    // the body.
    cairo_fill(cr);
    circle(cr, 0, 0.06, 0.045);
    cairo_move_to(cr, 0, 0.06);
    cairo_line_to(cr, 0, 0.16);
    setColor(cr, hex(0x3a2008));
    cairo_set_line_width(cr, 0.035);
    cairo_stroke(cr);
}

// Draws a small metal dome: a shadow a quarter of the radius lower, then a disc whose bright spot
// is moved to the upper left, matching the light on the gems. All offsets scale with r, so at r =
// 0.06 the shadow drops by 0.015.
void rivet(cairo_t* cr, double x, double y, double r) {
    circle(cr, x, y + r * 0.25, r);
    setColor(cr, {0, 0, 0}, 0.5);
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.35, 0, x, y, r);
    addStop(p, 0, hex(0xf4f4ff));
    addStop(p, 0.5, hex(0x9a9aae));
    addStop(p, 1, hex(0x3e3e4e));
    cairo_set_source(cr, p);
    circle(cr, x, y, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void paintXBlock(cairo_t* cr) {
    // Half the side of the block. The shadow, face, bevel rim and edge are all measured from it,
    // while the inner plate, the X and the rivets have fixed coordinates and would have to be
    // changed by hand.
    const double s = 0.8;
    auto block = [s](cairo_t* c) {
        roundedRect(c, -s, -s, 2 * s, 2 * s, 0.16);
        cairo_fill(c);
    };
    blurredShape(cr, 0.06, 0, 0.07, {0, 0, 0}, 0.6, block);
    roundedRect(cr, -s, -s, 2 * s, 2 * s, 0.16);
    setVertical(cr, -s, hex(0x8e90a4), s, hex(0x2c2d3a));
    cairo_fill(cr);
    // Inner plate, recessed.
    roundedRect(cr, -0.64, -0.64, 1.28, 1.28, 0.08);
    setVertical(cr, -0.64, hex(0x3a3b4a), 0.64, hex(0x6e7084));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.03);
    setColor(cr, hex(0x15151e), 0.8);
    cairo_stroke(cr);
    // The X: two raised bars.
    auto bars = [](cairo_t* c, double w) {
        cairo_move_to(c, -0.42, -0.42);
        cairo_line_to(c, 0.42, 0.42);
        cairo_move_to(c, 0.42, -0.42);
        cairo_line_to(c, -0.42, 0.42);
        // Square caps lengthen each end by half the line width. The 0.32 stroke under the 0.24 one
        // therefore leaves a dark border of 0.04 around the ends as well as along the sides.
        cairo_set_line_cap(c, CAIRO_LINE_CAP_SQUARE);
        cairo_set_line_width(c, w);
        cairo_stroke(c);
    };
    blurredShape(cr, 0.05, 0, 0.06, {0, 0, 0}, 0.7, [&bars](cairo_t* c) { bars(c, 0.3); });
    // bars() uses whatever source is current, so the colour has to be set before each direct call.
    setColor(cr, hex(0x12121a));
    bars(cr, 0.32);
    setVertical(cr, -0.5, hex(0xff7a6a), 0.5, hex(0x8a1010));
    bars(cr, 0.24);
    glossOver(cr, -0.5, 0.1, 0.45, [&bars](cairo_t* c) { bars(c, 0.24); });
    // bars() leaves the square cap set on the context it was given; from here on strokes use round
    // caps.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Bevel rim and rivets.
    roundedRect(cr, -s + 0.02, -s + 0.02, 2 * s - 0.04, 2 * s - 0.04, 0.14);
    // White at the top fading to black at the bottom makes the block look raised, the reverse of
    // the recessed plate, which is darker at the top.
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, -s, 0, s);
    addStop(rim, 0, {1, 1, 1}, 0.6);
    addStop(rim, 0.5, {1, 1, 1}, 0.05);
    addStop(rim, 1, {0, 0, 0}, 0.5);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 0.04);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    for (double x : {-0.72, 0.72})
        for (double y : {-0.72, 0.72})
            rivet(cr, x, y, 0.06);
    // The outline comes after the rivets, so it runs over their outer edges in the corners.
    roundedRect(cr, -s, -s, 2 * s, 2 * s, 0.16);
    setColor(cr, hex(0x0e0e16));
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);
}

// Web of glowing threads around the edges; the middle stays clear so the rune shows.
void paintBindWeb(cairo_t* cr) {
    constexpr int kSpokes = 8;
    // Builds and strokes the whole web with the current source, so the blurred glow and the crisp
    // threads on top of it share one shape.
    auto web = [](cairo_t* c) {
        for (int i = 0; i < kSpokes; ++i) {
            // Spokes are 45 degrees apart, starting at 22.5. They begin at radius 0.42, which
            // keeps the middle open.
            const double a = 2 * kPi * i / kSpokes + kPi / 8;
            cairo_move_to(c, 0.42 * std::cos(a), 0.42 * std::sin(a));
            cairo_line_to(c, 0.98 * std::cos(a), 0.98 * std::sin(a));
        }
        for (double r : {0.5, 0.68, 0.86}) {
            // Nine points for eight spokes: the last one repeats the first, so the ring closes.
            for (int i = 0; i <= kSpokes; ++i) {
                const double a = 2 * kPi * i / kSpokes + kPi / 8;
                const double x = r * std::cos(a), y = r * std::sin(a);
                if (i == 0) {
                    cairo_move_to(c, x, y);
                } else {
                    // Threads sag toward the centre between spokes.
                    const double m = a - kPi / kSpokes;
                    // Pulling the control points in to 0.86 of the radius bends the thread inward.
                    // On the ring of 0.5 its middle lies about 0.436 from the centre, where a
                    // straight thread would be at 0.462.
                    const double rm = r * 0.86;
                    cairo_curve_to(c, rm * std::cos(m - 0.1), rm * std::sin(m - 0.1),
                                   rm * std::cos(m + 0.1), rm * std::sin(m + 0.1), x, y);
                }
            }
        }
        cairo_set_line_width(c, 0.035);
        cairo_stroke(c);
    };
    blurredShape(cr, 0.06, 0, 0, hex(0xb070ff), 1.0, web);
    setColor(cr, hex(0xf2e8ff), 0.9);
    web(cr);
    // Chains cross only two opposite corners, the upper left here and the lower right next.
    drawChain(cr, {-0.95, -0.5}, {-0.5, -0.95}, 0.2, hex(0xb8b0d0));
    drawChain(cr, {0.5, 0.95}, {0.95, 0.5}, 0.2, hex(0xb8b0d0));
    for (int i = 0; i < 4; ++i) {
        const double a = kPi / 4 + i * kPi / 2;
        // The twinkles sit on the middle ring, turned 0.4 radians past each diagonal.
        sparkle(cr, 0.68 * std::cos(a + 0.4), 0.68 * std::sin(a + 0.4), 0.08, 0.9, hex(0xe8d8ff));
    }
}

// Takes neither a level nor a style, so darkened runes look the same whatever level they hide.
void paintDarkRune(cairo_t* cr) {
    auto orb = [](cairo_t* c) {
        circle(c, 0, 0, 0.8);
        cairo_fill(c);
    };
    // Two blurs with different jobs: a wide, centred purple halo, then a tighter black shadow
    // shifted down.
    blurredShape(cr, 0.16, 0, 0, hex(0x30104a), 0.9, orb);
    blurredShape(cr, 0.06, 0, 0.07, {0, 0, 0}, 0.6, orb);
    cairo_pattern_t* p = cairo_pattern_create_radial(-0.2, -0.3, 0.05, 0, 0, 0.85);
    addStop(p, 0, hex(0x4a3a66));
    addStop(p, 0.55, hex(0x1e1430));
    addStop(p, 1, hex(0x07040c));
    cairo_set_source(cr, p);
    circle(cr, 0, 0, 0.8);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    circle(cr, 0, 0, 0.8);
    cairo_clip(cr);
    // Smoke swirls.
    blurredShape(cr, 0.07, 0, 0, hex(0x9a80c8), 0.35, [](cairo_t* c) {
        cairo_arc(c, -0.1, 0.1, 0.5, 0.4, 2.4);
        // Without a new sub-path, cairo_arc() would draw a straight line from the end of the
        // previous swirl to the start of this one.
        cairo_new_sub_path(c);
        cairo_arc(c, 0.2, -0.1, 0.45, 3.6, 5.6);
        cairo_new_sub_path(c);
        cairo_arc(c, 0.05, 0.35, 0.3, 3.4, 6.0);
        cairo_set_line_width(c, 0.1);
        cairo_stroke(c);
    });
    // A faint question mark.
    auto question = [](cairo_t* c) {
        // The hook runs over the top from 189 to 405 degrees and ends at the lower right, near
        // (0.14, -0.04). The curve then leads back to the centre line and down to y = 0.16.
        cairo_arc(c, 0, -0.18, 0.2, kPi * 1.05, kPi * 2.25);
        cairo_curve_to(c, 0.08, 0.02, 0, 0.05, 0, 0.16);
        cairo_set_line_width(c, 0.11);
        cairo_stroke(c);
        // The stroke has emptied the path, so the fill below affects only the dot.
        circle(c, 0, 0.35, 0.065);
        cairo_fill(c);
    };
    blurredShape(cr, 0.07, 0, 0, hex(0xb090ff), 0.8, question);
    setColor(cr, hex(0xd8c8ff), 0.55);
    question(cr);
    ovalHighlight(cr, -0.45, 0.55, 0.28, -0.75, -0.2, 0.3, 0);
    // The rim is stroked after the clip has gone, so its full width shows.
    cairo_restore(cr);
    circle(cr, 0, 0, 0.8);
    setColor(cr, hex(0x8a6ac0), 0.5);
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);
}

// Builds the cloud from blurred layers alone, with no outline, so its edge stays soft. Each layer
// is the same group of circles, smaller, lighter and higher than the one before, which makes the
// cloud look lit from above.
void paintCloud(cairo_t* cr) {
    struct Puff {
        double x, y, r;
    };
    // The circles span about -1.27 to 1.31 across, which fits the 2.8-unit width that the sprite's
    // 1.4 aspect gives. The array is static, so the nested lambdas can use it without capturing
    // it.
    static const Puff puffs[] = {{-0.85, 0.22, 0.42}, {-0.42, -0.14, 0.55}, {0.18, -0.3, 0.62},
                                 {0.72, 0.0, 0.5},    {0.95, 0.3, 0.36},    {0.0, 0.3, 0.55},
                                 {-0.5, 0.4, 0.42},   {0.5, 0.42, 0.4}};
    // Returns a painter for the group at a given size and height; negative lift is up. At scale
    // 0.5 and lift -0.3 the largest puff moves from (0.18, -0.3) with radius 0.62 to (0.09, -0.45)
    // with radius 0.31.
    auto puffsAt = [](double scale, double lift) {
        // Captured by value because the returned lambda is used after puffsAt() has ended and its
        // parameters are gone.
        return [scale, lift](cairo_t* c) {
            for (const Puff& p : puffs)
                circle(c, p.x * scale, p.y * scale + lift, p.r * scale);
            // One fill for all the circles: with cairo's default winding rule the overlaps merge
            // into a single shape.
            cairo_fill(c);
        };
    };
    blurredShape(cr, 0.12, 0, 0.1, hex(0x1a1040), 0.45, puffsAt(1.0, 0));
    blurredShape(cr, 0.06, 0, 0, hex(0xcfc6ea), 0.97, puffsAt(1.0, 0));
    blurredShape(cr, 0.1, 0, 0, hex(0xf4f0ff), 0.95, puffsAt(0.82, -0.1));
    blurredShape(cr, 0.12, 0, 0, {1, 1, 1}, 0.8, puffsAt(0.5, -0.3));
}

}  // namespace

// Appends to the catalogue without clearing it. The callbacks ignore the size they are given,
// because these sprites do not stretch and are painted in the centred box 2 units high.
void addRuneSprites(std::vector<SpriteDef>& out) {
    // Indexed by level like runeStyles(), so the two lists must be kept in the same order.
    static const char* const kNames[] = {
        "stone", "jade",  "sky",  "sapphire",     "amethyst",  "rose",
        "ruby",  "amber", "gold", "emerald glow", "prismatic", "radiant white-gold"};
    for (int level = 0; level < 12; ++level) {
        // Padded to two digits: level 3 becomes "rune03" and level 11 "rune11".
        std::string name = "rune" + std::string(level < 10 ? "0" : "") + std::to_string(level);
        // The callback keeps its own copy of level, since it runs after the loop has moved on, and
        // looks up the style only when the sprite is painted.
        out.push_back(
            {name, 1.0f,
             std::string("rune level ") + std::to_string(level) + ": " + kNames[level] + " gem",
             false,
             [level](cairo_t* cr, double, double) { paintRune(cr, runeStyles()[level], level); }});
    }
    out.push_back({"banghae", 1.0f, "obstruction rune: chained, cracked stone slab", false,
                   [](cairo_t* cr, double, double) { paintBanghae(cr); }});
    out.push_back({"xblock", 1.0f, "X-block: riveted iron block with a bold X", false,
                   [](cairo_t* cr, double, double) { paintXBlock(cr); }});
    // Painted with no background of its own, since it is laid over a rune that must remain
    // visible.
    out.push_back({"bind_web", 1.0f, "overlay for a bound rune: glowing web and chains", false,
                   [](cairo_t* cr, double, double) { paintBindWeb(cr); }});
    out.push_back({"dark_rune", 1.0f, "darkened rune hiding its level: smoky orb with a ?", false,
                   [](cairo_t* cr, double, double) { paintDarkRune(cr); }});
    out.push_back({"cloud", 1.4f, "soft cloud covering one cell", false,
                   [](cairo_t* cr, double, double) { paintCloud(cr); }});
}

}  // namespace vantor::art
