// Small icons (readable at 48 px): obstacles, the eight skills and the interface symbols. Each
// icon is a list of coloured parts; paintIcon gives them all one shadow, outline and gloss.

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "art/ArtKit.h"
#include "art/IconShapes.h"

namespace vantor::art {

namespace {

// Describes each icon as an ordered list of parts, a shape callback with a top and a bottom
// colour, and publishes the icons by name. One table links a name to the function that builds its
// parts; iconParts looks names up there, and addIconSprites wraps the entries as catalogue sprites
// that rebuild their parts and pass them to paintIcon whenever they are painted. Later parts lie
// over earlier ones. paintIcon runs a shape several times with different grow values, so a shape
// has to build its path afresh on each run and undo any change it makes to the context.
constexpr double kPi = std::numbers::pi;

// Palette: light interface symbols and a few jewel tones.
const Rgb kCreamTop = hex(0xfffaf0), kCreamBottom = hex(0xd4c4f4);
const Rgb kGoldTop = hex(0xfff0a0), kGoldBottom = hex(0xe89a18);
const Rgb kSteelTop = hex(0xe8e8f4), kSteelBottom = hex(0x7a7a92);
const Rgb kGreenTop = hex(0xb0ffa0), kGreenBottom = hex(0x28a840);

// Takes the shape by value and moves it into the part, so a temporary lambda is not copied again.
IconPart part(GrownShape s, Rgb top, Rgb bottom) {
    return {std::move(s), top, bottom};
}

// The puffs and the bar go into one path with one fill, so the cloud is outlined as a single body.
// The bar ends at y = 0.46, the same as the lowest point of the left puff, which gives a flat
// underside.
std::vector<IconPart> cloudIcon() {
    return {part(
        [](cairo_t* c, double g) {
            circle(c, -0.42, 0.12, 0.34);
            circle(c, 0.0, -0.14, 0.44);
            circle(c, 0.44, 0.12, 0.32);
            roundedRect(c, -0.72, 0.0, 1.44, 0.46, 0.22);
            fillGrown(c, g);
        },
        hex(0xffffff), hex(0xb8b0e0))};
}

// The dark disc is slightly off centre, by about 0.072. It therefore reaches at most 0.652 from
// the middle, within the star's inner radius of 0.66, and gold remains visible all round.
std::vector<IconPart> eclipseIcon() {
    return {part(
                [](cairo_t* c, double g) {
                    roundedPolygon(c, starPoints(12, 0.86, 0.66, 0), 0.04);
                    fillGrown(c, g);
                },
                kGoldTop, hex(0xf07a20)),
            part(
                [](cairo_t* c, double g) {
                    circle(c, 0.06, -0.04, 0.58);
                    fillGrown(c, g);
                },
                hex(0x4a3a7a), hex(0x140c2a))};
}

std::vector<IconPart> xblockIcon() {
    return {part(
                [](cairo_t* c, double g) {
                    roundedRect(c, -0.74, -0.74, 1.48, 1.48, 0.16);
                    fillGrown(c, g);
                },
                kSteelTop, hex(0x4a4a60)),
            part(
                [](cairo_t* c, double g) {
                    cairo_move_to(c, -0.4, -0.4);
                    cairo_line_to(c, 0.4, 0.4);
                    cairo_move_to(c, 0.4, -0.4);
                    cairo_line_to(c, -0.4, 0.4);
                    // Both diagonals are stroked together, so no seam shows where they cross.
                    strokeGrown(c, 0.24, g);
                },
                hex(0xff8070), hex(0xb01818))};
}

std::vector<IconPart> chainIcon() {
    // The two calls differ only in position, mirrored through the centre, so the links sit along
    // one diagonal.
    return {part([](cairo_t* c, double g) { chainLink(c, -0.3, 0.3, -kPi / 4, 0.95, g); },
                 kSteelTop, kSteelBottom),
            part([](cairo_t* c, double g) { chainLink(c, 0.3, -0.3, -kPi / 4, 0.95, g); },
                 kSteelTop, kSteelBottom)};
}

std::vector<IconPart> stoneIcon() {
    // The named shapes already take a context and a grow value, so they are passed without a
    // lambda. The crack has equal top and bottom colours and so stays flat.
    return {part(stoneSlab, hex(0x9a94ac), hex(0x3a3448)),
            part(stoneCrack, hex(0x1a1424), hex(0x1a1424))};
}

std::vector<IconPart> swirlIcon() {
    return {part(
        [](cairo_t* c, double g) {
            // Draws the spiral as 60 short straight pieces. The angle goes from 0 to 3.4 pi, or
            // 1.7 turns, while the radius grows from 0.08 to 0.7; halfway, at i = 30, the angle is
            // 1.7 pi and the radius 0.39.
            for (int i = 0; i <= 60; ++i) {
                const double t = i / 60.0;
                const double a = t * 3.4 * kPi, r = 0.08 + 0.62 * t;
                if (i == 0)
                    cairo_move_to(c, r * std::cos(a), r * std::sin(a));
                else
                    cairo_line_to(c, r * std::cos(a), r * std::sin(a));
            }
            strokeGrown(c, 0.16, g);
            // The arrow uses the spiral's final radius of 0.7 and starts at 3.2 pi, before the
            // spiral ends at 3.4 pi, so the two overlap and no gap shows.
            arcArrow(c, 0, 0, 0.7, 3.2 * kPi, 3.55 * kPi, 0.16, g);
        },
        hex(0xd8b0ff), hex(0x7a3ae0))};
}

// Two arcs of slightly less than half a turn, the first over the top and the second under the
// bottom, both with rising angles so that they chase each other round. Their centres are shifted
// by 0.1 in opposite directions, which brings the ends of both arcs close to y = 0.
std::vector<IconPart> swapIcon() {
    return {part([](cairo_t* c,
                    double g) { arcArrow(c, 0, 0.1, 0.6, kPi * 1.05, kPi * 1.95, 0.15, g); },
                 hex(0x9af0ff), hex(0x2a8ae0)),
            part([](cairo_t* c,
                    double g) { arcArrow(c, 0, -0.1, 0.6, kPi * 0.05, kPi * 0.95, 0.15, g); },
                 hex(0xffb0d8), hex(0xd03a8a))};
}

// The crest is a closed curve with a flat foot at y = 0.7. The second part, a rounded strip from
// 0.5 to 0.82, lies over that foot and hides it.
std::vector<IconPart> waveIcon() {
    return {part(
                [](cairo_t* c, double g) {
                    cairo_move_to(c, -0.85, 0.7);
                    cairo_curve_to(c, -0.8, 0.0, -0.3, -0.78, 0.3, -0.72);
                    cairo_curve_to(c, 0.72, -0.68, 0.9, -0.3, 0.7, -0.1);
                    cairo_curve_to(c, 0.55, 0.02, 0.3, -0.05, 0.3, -0.25);
                    cairo_curve_to(c, 0.0, -0.2, -0.2, 0.2, 0.0, 0.7);
                    cairo_close_path(c);
                    fillGrown(c, g);
                },
                hex(0xb0f4ff), hex(0x1a6ad0)),
            part(
                [](cairo_t* c, double g) {
                    roundedRect(c, -0.88, 0.5, 1.76, 0.32, 0.16);
                    fillGrown(c, g);
                },
                hex(0x7ad0ff), hex(0x1a4ab0))};
}

std::vector<IconPart> strikeIcon() {
    return {part(
                [](cairo_t* c, double g) {
                    roundedPolygon(c, regularPolygon(6, 0.34, 0, {0.35, 0.5}), 0.05);
                    fillGrown(c, g);
                },
                hex(0xc8a8ff), hex(0x5a2ab0)),
            part(
                [](cairo_t* c, double g) {
                    // The save and restore are needed because the shape runs several times;
                    // otherwise the shift and scale would add up from one run to the next.
                    cairo_save(c);
                    cairo_translate(c, -0.12, -0.08);
                    cairo_scale(c, 0.85, 0.85);
                    // The scale shrinks the outline as well, so grow is enlarged first: 0.075 /
                    // 0.85 is about 0.088, which comes out as 0.075 again and matches the other
                    // part.
                    boltShape(c, g / 0.85);
                    cairo_restore(c);
                },
                hex(0xffffff), hex(0x70e0ff))};
}

// The large star is moved a little left and down to make room for the small one at the upper
// right.
std::vector<IconPart> summonIcon() {
    return {part(
                [](cairo_t* c, double g) {
                    roundedPolygon(c, starPoints(4, 0.82, 0.22, 0, {-0.1, 0.05}), 0.03);
                    fillGrown(c, g);
                },
                hex(0xfff8d0), hex(0xff9ad0)),
            part(
                [](cairo_t* c, double g) {
                    roundedPolygon(c, starPoints(4, 0.32, 0.1, 0, {0.56, -0.5}), 0.02);
                    fillGrown(c, g);
                },
                hex(0xfff8d0), hex(0xffc040))};
}

// The ring comes first so that the cross lies over it. The upright and the crossbar share one fill
// and read as a single piece.
std::vector<IconPart> crossIcon() {
    return {part(
                [](cairo_t* c, double g) {
                    circle(c, 0, -0.1, 0.62);
                    strokeGrown(c, 0.1, g);
                },
                kGoldTop, kGoldBottom),
            part(
                [](cairo_t* c, double g) {
                    roundedRect(c, -0.14, -0.82, 0.28, 1.64, 0.08);
                    roundedRect(c, -0.56, -0.36, 1.12, 0.28, 0.08);
                    fillGrown(c, g);
                },
                hex(0xffffff), hex(0xa8e0ff))};
}

// Two footprints with opposite tilt, the left one lower, as in a stride. plus adds the green badge
// last, so it lies over the prints; without it the same picture serves as the move limit icon.
std::vector<IconPart> stepsIcon(bool plus) {
    std::vector<IconPart> parts = {
        part([](cairo_t* c, double g) { footprint(c, -0.36, 0.26, 0.74, -0.2, g); }, kCreamTop,
             kCreamBottom),
        part([](cairo_t* c, double g) { footprint(c, 0.28, -0.3, 0.74, 0.2, g); }, kCreamTop,
             kCreamBottom)};
    if (plus)
        parts.push_back(part([](cairo_t* c, double g) { plusBadge(c, 0.52, 0.5, 0.3, g); },
                             kGreenTop, kGreenBottom));
    return parts;
}

std::vector<IconPart> hourglassIcon(bool plus) {
    std::vector<IconPart> parts = {part(hourglassFrame, hex(0xe8f4ff), hex(0x8aa8d0)),
                                   part(hourglassSand, kGoldTop, kGoldBottom)};
    // The badge has the same place, size and colours as the one on the footprints, so the two
    // skills that add something look related. Change both together.
    if (plus)
        parts.push_back(part([](cairo_t* c, double g) { plusBadge(c, 0.52, 0.5, 0.3, g); },
                             kGreenTop, kGreenBottom));
    return parts;
}

// Wraps a single shape in the light interface colours, for symbols that need just one part.
std::vector<IconPart> cream(GrownShape s) {
    return {part(std::move(s), kCreamTop, kCreamBottom)};
}

std::vector<IconPart> pauseIcon() {
    return cream([](cairo_t* c, double g) {
        roundedRect(c, -0.5, -0.66, 0.34, 1.32, 0.1);
        roundedRect(c, 0.16, -0.66, 0.34, 1.32, 0.1);
        fillGrown(c, g);
    });
}

std::vector<IconPart> playIcon() {
    return cream([](cairo_t* c, double g) {
        // The box around this triangle is centred at x = 0.13, but the average of its corners is
        // -0.06, close to the origin, so the symbol looks centred.
        roundedPolygon(c, {{-0.44, -0.7}, {0.7, 0}, {-0.44, 0.7}}, 0.14);
        fillGrown(c, g);
    });
}

std::vector<IconPart> restartIcon() {
    // The arc sweeps 1.75 pi and leaves an eighth of a turn open, from 1.45 pi to 1.7 pi, which
    // lies at the top and slightly to its right.
    return cream(
        [](cairo_t* c, double g) { arcArrow(c, 0, 0.04, 0.6, -kPi * 0.3, kPi * 1.45, 0.2, g); });
}

std::vector<IconPart> homeIcon() {
    return {part(
                [](cairo_t* c, double g) {
                    roundedPolygon(c, {{0, -0.8}, {0.84, -0.04}, {-0.84, -0.04}}, 0.08);
                    // The walls start at -0.2, above the eaves at -0.04, so roof and walls overlap
                    // in one fill. They end at 0.76, the same height at which the door ends.
                    roundedRect(c, -0.56, -0.2, 1.12, 0.96, 0.08);
                    fillGrown(c, g);
                },
                kCreamTop, kCreamBottom),
            part(
                [](cairo_t* c, double g) {
                    roundedRect(c, -0.16, 0.24, 0.32, 0.52, 0.06);
                    fillGrown(c, g);
                },
                hex(0xb07ae0), hex(0x5a2ab0))};
}

std::vector<IconPart> musicIcon() {
    return cream([](cairo_t* c, double g) {
        ellipsePath(c, -0.4, 0.5, 0.26, 0.19, -0.4);
        ellipsePath(c, 0.44, 0.34, 0.26, 0.19, -0.4);
        // The note heads are filled before the stems are begun, because the stems are an open line
        // that has to be stroked and not filled.
        fillGrown(c, g);
        // One line runs up the left stem, along the beam and down the right stem. The stems stand
        // near the right edges of the heads, and the second beam below runs parallel, 0.2 lower.
        cairo_move_to(c, -0.18, 0.46);
        cairo_line_to(c, -0.18, -0.56);
        cairo_line_to(c, 0.66, -0.76);
        cairo_line_to(c, 0.66, 0.3);
        strokeGrown(c, 0.12, g);
        cairo_move_to(c, -0.18, -0.36);
        cairo_line_to(c, 0.66, -0.56);
        strokeGrown(c, 0.16, g);
    });
}

std::vector<IconPart> soundIcon() {
    return cream([](cairo_t* c, double g) {
        roundedPolygon(
            c,
            {{-0.8, -0.26}, {-0.44, -0.26}, {0.0, -0.68}, {0.0, 0.68}, {-0.44, 0.26}, {-0.8, 0.26}},
            0.06);
        fillGrown(c, g);
        for (double r : {0.36, 0.66}) {
            // Starts a separate piece for each sound wave; without it cairo_arc would draw a
            // straight line from the end of the first arc to the start of the second.
            cairo_new_sub_path(c);
            cairo_arc(c, 0.0, 0, r, -0.8, 0.8);
        }
        strokeGrown(c, 0.12, g);
    });
}

std::vector<IconPart> backIcon() {
    return cream([](cairo_t* c, double g) {
        roundedPolygon(c,
                       {{-0.8, 0},
                        {-0.1, -0.7},
                        {-0.1, -0.3},
                        {0.74, -0.3},
                        {0.74, 0.3},
                        {-0.1, 0.3},
                        {-0.1, 0.7}},
                       0.06);
        fillGrown(c, g);
    });
}

std::vector<IconPart> closeIcon() {
    return cream([](cairo_t* c, double g) {
        cairo_move_to(c, -0.52, -0.52);
        cairo_line_to(c, 0.52, 0.52);
        cairo_move_to(c, 0.52, -0.52);
        cairo_line_to(c, -0.52, 0.52);
        strokeGrown(c, 0.28, g);
    });
}

std::vector<IconPart> checkIcon() {
    return {part(
        [](cairo_t* c, double g) {
            // The tick is an open line of three points, given its thickness by the stroke below.
            polyline(c, {{-0.62, 0.0}, {-0.18, 0.46}, {0.66, -0.5}});
            strokeGrown(c, 0.28, g);
        },
        kGreenTop, kGreenBottom)};
}

std::vector<IconPart> lockIcon() {
    return {part(
                [](cairo_t* c, double g) {
                    cairo_new_sub_path(c);
                    // From pi to 2 pi the arc passes over the top, since y grows downwards. It
                    // ends on the right, where the next line carries on as the right leg; the left
                    // leg is added separately.
                    cairo_arc(c, 0, -0.22, 0.34, kPi, 2 * kPi);
                    cairo_line_to(c, 0.34, 0.0);
                    cairo_move_to(c, -0.34, 0.0);
                    cairo_line_to(c, -0.34, -0.22);
                    strokeGrown(c, 0.16, g);
                },
                kSteelTop, kSteelBottom),
            part(
                [](cairo_t* c, double g) {
                    // The body starts at -0.08 and the legs of the shackle end at 0, so their ends
                    // are hidden behind it.
                    roundedRect(c, -0.6, -0.08, 1.2, 0.9, 0.14);
                    fillGrown(c, g);
                },
                kGoldTop, kGoldBottom),
            part(
                [](cairo_t* c, double g) {
                    circle(c, 0, 0.28, 0.11);
                    fillGrown(c, g);
                    // The slot starts inside the round hole, which reaches down to 0.39, so the
                    // two join into one keyhole.
                    cairo_move_to(c, 0, 0.3);
                    cairo_line_to(c, 0, 0.56);
                    strokeGrown(c, 0.1, g);
                },
                hex(0x5a3208), hex(0x3a1e04))};
}

std::vector<IconPart> energyIcon() {
    // The same bolt as in the delete skill, here at full size and without the shift.
    return {part(boltShape, hex(0xfffac0), hex(0xf0a010))};
}

std::vector<IconPart> rubyIcon() {
    return {part(gemBody, hex(0xff8a9a), hex(0xa00820)),
            part(
                [](cairo_t* c, double g) {
                    polyline(c, {{-0.4, -0.62}, {-0.22, -0.2}, {0.22, -0.2}, {0.4, -0.62}});
                    // polyline is also used for the open tick, so the facet closes its own outline
                    // here.
                    cairo_close_path(c);
                    fillGrown(c, g);
                },
                hex(0xffd0d8), hex(0xff5a70))};
}

std::vector<IconPart> giftIcon() {
    return {part(
                [](cairo_t* c, double g) {
                    roundedRect(c, -0.66, -0.2, 1.32, 1.0, 0.08);
                    // The lid spans -0.44 to -0.14 and the box starts at -0.2, so they overlap by
                    // 0.06 and leave no gap.
                    roundedRect(c, -0.76, -0.44, 1.52, 0.3, 0.08);
                    fillGrown(c, g);
                },
                hex(0xff8ab0), hex(0xc0205a)),
            part(
                [](cairo_t* c, double g) {
                    cairo_rectangle(c, -0.12, -0.44, 0.24, 1.24);
                    fillGrown(c, g);
                    ellipsePath(c, -0.26, -0.6, 0.26, 0.14, 0.5);
                    ellipsePath(c, 0.26, -0.6, 0.26, 0.14, -0.5);
                    // The loops of the bow are stroked, which leaves them hollow, so the band has
                    // to be filled before they are added to the path.
                    strokeGrown(c, 0.1, g);
                },
                kGoldTop, kGoldBottom)};
}

std::vector<IconPart> trophyIcon() {
    return {part(trophyCup, kGoldTop, kGoldBottom), part(trophyBase, hex(0xc88ae0), hex(0x6a2aa0))};
}

std::vector<IconPart> gearIcon() {
    return cream([](cairo_t* c, double g) {
        std::vector<Pt> teeth;
        for (int i = 0; i < 32; ++i) {
            // i / 4 is a whole-number division that picks one of eight teeth, and i % 4 picks its
            // corner. Tooth 0 has corners at -0.255, -0.085, 0.085 and 0.255 radians; the next
            // tooth is centred at 0.785.
            const double a = 2 * kPi * (i / 4) / 8 + ((i % 4) - 1.5) * 0.17;
            // The middle two corners form the tip at 0.84 and the outer two the root at 0.62, so
            // the sides of a tooth slope inwards towards the tip.
            const double r = (i % 4 == 1 || i % 4 == 2) ? 0.84 : 0.62;
            teeth.push_back({r * std::cos(a), r * std::sin(a)});
        }
        roundedPolygon(c, teeth, 0.04);
        circle(c, 0, 0, 0.26);
        // With even-odd the circle becomes a hole in the wheel whichever way the outlines run.
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        fillGrown(c, g);
        // Puts the default rule back, because a leftover even-odd rule would punch holes into
        // overlapping shapes drawn later on the same context.
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_WINDING);
    });
}

// The three blocks end at y = 0.8 and differ in height: 0.74 on the left, 1.04 in the middle and
// 0.54 on the right.
std::vector<IconPart> podiumIcon() {
    return {part(
                [](cairo_t* c, double g) {
                    roundedRect(c, -0.84, 0.06, 0.56, 0.74, 0.06);
                    roundedRect(c, 0.28, 0.26, 0.56, 0.54, 0.06);
                    fillGrown(c, g);
                },
                hex(0xd0c8f0), hex(0x7a6aa8)),
            part(
                [](cairo_t* c, double g) {
                    roundedRect(c, -0.28, -0.24, 0.56, 1.04, 0.06);
                    fillGrown(c, g);
                },
                hex(0xc8a0ff), hex(0x6a34d0)),
            part(
                [](cairo_t* c, double g) {
                    // With its centre at -0.56 and an outer radius of 0.3 the star reaches no
                    // lower than -0.26, just clear of the middle block's top at -0.24.
                    roundedPolygon(c, starPoints(5, 0.3, 0.14, 0, {0, -0.56}), 0.02);
                    fillGrown(c, g);
                },
                kGoldTop, kGoldBottom)};
}

std::vector<IconPart> clockIcon() {
    return {part(
                [](cairo_t* c, double g) {
                    circle(c, 0, 0, 0.8);
                    fillGrown(c, g);
                },
                kCreamTop, kCreamBottom),
            part(
                [](cairo_t* c, double g) {
                    // Both hands are one line bent at the centre, so they join there. The long one
                    // points to twelve and the short one to about four.
                    cairo_move_to(c, 0, -0.52);
                    cairo_line_to(c, 0, 0);
                    cairo_line_to(c, 0.36, 0.2);
                    strokeGrown(c, 0.12, g);
                },
                hex(0x6a34d0), hex(0x3a1880))};
}

std::vector<IconPart> targetIcon() {
    return {part(
                [](cairo_t* c, double g) {
                    circle(c, 0, 0, 0.72);
                    strokeGrown(c, 0.12, g);
                },
                hex(0xffb0b0), hex(0xe03040)),
            part(
                [](cairo_t* c, double g) {
                    // The tips of the diamond reach 0.5 at most, while the ring's inner edge is at
                    // 0.72 - 0.06 = 0.66, so a gap stays open between them.
                    roundedPolygon(c, {{0, -0.5}, {0.42, 0}, {0, 0.5}, {-0.42, 0}}, 0.06);
                    fillGrown(c, g);
                },
                hex(0xb8f0ff), hex(0x2a6ae0))};
}

// A notice to read: a parchment scroll with its rolled ends, lines of writing and a wax seal.
std::vector<IconPart> scrollIcon() {
    return {part(
                [](cairo_t* c, double g) {
                    roundedRect(c, -0.56, -0.66, 1.12, 1.32, 0.06);
                    fillGrown(c, g);
                },
                hex(0xfff4d8), hex(0xe0bc80)),
            part(
                [](cairo_t* c, double g) {
                    for (double y : {-0.72, 0.72}) {
                        roundedRect(c, -0.7, y - 0.13, 1.4, 0.26, 0.13);
                        // Fills inside the loop, so each rolled end is painted on its own. They
                        // reach 0.07 over the sheet, which hides its top and bottom edges.
                        fillGrown(c, g);
                    }
                },
                hex(0xf0d49a), hex(0xb08040)),
            part(
                [](cairo_t* c, double g) {
                    for (double y : {-0.34, -0.12, 0.1}) {
                        cairo_move_to(c, -0.36, y);
                        cairo_line_to(c, 0.36, y);
                    }
                    cairo_move_to(c, -0.36, 0.32);
                    // The last line of writing stops at 0.02 to leave room for the seal, whose
                    // left edge is at 0.1.
                    cairo_line_to(c, 0.02, 0.32);
                    strokeGrown(c, 0.07, g);
                },
                hex(0x9a7a5a), hex(0x7a5a40)),
            part(
                [](cairo_t* c, double g) {
                    circle(c, 0.3, 0.36, 0.2);
                    fillGrown(c, g);
                },
                hex(0xff8a8a), hex(0xb01830))};
}

struct IconEntry {
    const char* name;
    const char* description;
    // A plain function pointer without arguments, so an entry stores no parts, just the way to
    // build them. Builders that take a flag are wrapped in lambdas without captures, which convert
    // to this type.
    std::vector<IconPart> (*parts)();
};

// The name is the key for lookups and also the sprite name, so it must be unique: a second row
// with the same name would not be found by iconParts.
const IconEntry kIcons[] = {
    {"icon_black", "darkness obstacle: eclipse", eclipseIcon},
    {"icon_cloud", "cloud obstacle", cloudIcon},
    {"icon_xblock", "X-block obstacle", xblockIcon},
    {"icon_bind", "bind obstacle: chain", chainIcon},
    {"icon_banghae", "obstruction: cracked stone", stoneIcon},
    {"magic1", "skill: shuffle (swirl)", swirlIcon},
    {"magic2", "skill: swap two runes (arrows)", swapIcon},
    {"magic3", "skill: clear the board (wave)", waveIcon},
    {"magic4", "skill: delete one rune (lightning)", strikeIcon},
    {"magic5", "skill: summon a rune (sparkle)", summonIcon},
    {"magic6", "skill: cure obstacles (holy cross)", crossIcon},
    {"magic7", "skill: more moves (footsteps +)", [] { return stepsIcon(true); }},
    {"magic8", "skill: more time (hourglass +)", [] { return hourglassIcon(true); }},
    {"icon_pause", "pause", pauseIcon},
    {"icon_play", "play", playIcon},
    {"icon_restart", "restart", restartIcon},
    {"icon_home", "home", homeIcon},
    {"icon_music", "music", musicIcon},
    {"icon_sound", "sound", soundIcon},
    {"icon_back", "back", backIcon},
    {"icon_close", "close", closeIcon},
    {"icon_check", "check", checkIcon},
    {"icon_lock", "locked", lockIcon},
    {"icon_energy", "energy (lightning bolt)", energyIcon},
    {"icon_ruby", "ruby (red gem)", rubyIcon},
    {"icon_gift", "gift", giftIcon},
    {"icon_trophy", "trophy", trophyIcon},
    {"icon_settings", "settings (gear)", gearIcon},
    {"icon_rank", "ranking (podium)", podiumIcon},
    {"icon_clock", "time limit (clock)", clockIcon},
    {"icon_moves", "move limit (footprints)", [] { return stepsIcon(false); }},
    {"icon_target", "goal rune", targetIcon},
    {"icon_notice", "notice to read (scroll with a seal)", scrollIcon},
};

}  // namespace

// Searches the table from the top and builds a fresh list for the first match, which then belongs
// to the caller. An unknown name gives an empty list and no error, so callers have to allow for
// that.
std::vector<IconPart> iconParts(std::string_view name) {
    for (const IconEntry& e : kIcons)
        if (name == e.name) return e.parts();
    return {};
}

void addIconSprites(std::vector<SpriteDef>& out) {
    // The painter keeps a reference to the table entry, not a copy. That works because kIcons
    // lives as long as the program; a table local to this function would leave the reference
    // dangling. The size arguments are ignored since icons are drawn in centred units.
    for (const IconEntry& e : kIcons)
        out.push_back({e.name, 1.0f, std::string("icon: ") + e.description, false,
                       [&e](cairo_t* cr, double, double) { paintIcon(cr, e.parts()); }});
}

}  // namespace vantor::art
