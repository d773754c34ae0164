// Full-screen backgrounds and the board the runes sit on. Backgrounds are painted in units of the
// screen width (y runs to height / width), so moons stay round whatever the window shape.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "art/ArtKit.h"

namespace vantor::art {

namespace {

// Paints the scenery behind the game and the panels that lie over it, and appends them to the
// sprite catalogue. A background entry scales the context by the width and calls its scene painter
// with H = height / width, so x runs from 0 to 1. Scene painters work from back to front, with
// later shapes covering earlier ones. The helpers draw straight into the shared context and can
// leave their source colour and line width behind, so the order of calls matters. Scatter comes
// from generators with fixed seeds.
constexpr double kPi = std::numbers::pi;

// Spreads the colours evenly from y = 0 to bottom: four colours land at 0, 1/3, 2/3 and 1. The
// divisor is the count less one, so at least two colours are needed. When bottom is less than the
// screen height, cairo's default padding for gradients carries the last colour on below it.
void skyGradient(cairo_t* cr, double bottom, std::initializer_list<uint32_t> colours) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, bottom);
    const int n = static_cast<int>(colours.size());
    int i = 0;
    for (uint32_t c : colours)
        addStop(p, static_cast<double>(i++) / (n - 1), hex(c));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context holds its own reference to its source, so this drops just the one from create.
    cairo_pattern_destroy(p);
}

// Scatters count dots between y0 and y1, then adds one sparkle per 14 dots: 140 gives 10, and
// fewer than 14 gives none. A dot takes five numbers from the generator in a fixed order, so an
// extra draw inside the loop would move the dots after it.
void stars(cairo_t* cr, uint32_t seed, int count, double y0, double y1, double brightness) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rng.next(), y = rng.range(y0, y1), r = rng.range(0.0015, 0.004);
        const double a = brightness * rng.range(0.35, 1.0);
        circle(cr, x, y, r);
        setColor(cr, lighten(hex(0xd8d0ff), rng.next() * 0.6), a);
        cairo_fill(cr);
    }
    // A second generator makes the sparkle positions independent of how many numbers the dots used
    // up.
    Rng twinkle(seed + 99);
    for (int i = 0; i < count / 14; ++i) {
        const double x = twinkle.next(), y = twinkle.range(y0, y1);
        sparkle(cr, x, y, twinkle.range(0.012, 0.022), brightness * 0.8);
    }
}

// A ridge line across the screen, filled to the bottom: smooth hills or jagged peaks.
void ridge(cairo_t* cr, double height, double base, double amplitude, uint32_t seed, int bumps,
           bool sharp, Rgb top, Rgb bottom) {
    // The amplitude is in screen widths while the scenes pass base as a share of H, so a taller
    // screen moves the ridge down without making its bumps taller.
    Rng rng(seed);
    std::vector<Pt> pts;
    for (int i = 0; i <= bumps; ++i) {
        // The bumps + 1 points run from x = -0.05 to 1.05, so both ends lie off the screen. bumps
        // is the divisor and must be at least 1.
        const double x = -0.05 + 1.1 * i / bumps;
        // Heights are subtracted from base, so the line does not dip below it. Jagged ridges
        // alternate: even points rise 0.6 to 1.0 of the amplitude, odd ones 0 to 0.55. Smooth
        // ridges stay within 0 to 0.55 throughout, so with amplitude 0.08 a hill rises at most
        // 0.044.
        pts.push_back({x, base - amplitude * rng.range(sharp && i % 2 == 0 ? 0.6 : 0.0,
                                                       sharp && i % 2 == 0 ? 1.0 : 0.55)});
    }
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) {
        if (sharp) {
            cairo_line_to(cr, pts[i].x, pts[i].y);
        } else {
            // Both control points sit at the middle x, level with their own end of the segment.
            // The curve is therefore flat at each point and neighbouring segments join without a
            // kink.
            const double mx = (pts[i - 1].x + pts[i].x) / 2;
            cairo_curve_to(cr, mx, pts[i - 1].y, mx, pts[i].y, pts[i].x, pts[i].y);
        }
    }
    // The lower corners go slightly past the bottom so that the soft antialiased edge falls off
    // the screen.
    cairo_line_to(cr, 1.05, height + 0.01);
    cairo_line_to(cr, -0.05, height + 0.01);
    cairo_close_path(cr);
    setVertical(cr, base - amplitude, top, height, bottom);
    cairo_fill(cr);
}

// Paints a halo of four radii, then a disc lit from the upper left. A crescent above 0 bites a
// second circle out of the disc, moved right and up in proportion to that value; 0 leaves the disc
// whole.
void moon(cairo_t* cr, double x, double y, double r, Rgb c, double crescent) {
    glowDisc(cr, x, y, r * 4, c, 0.35);
    // The disc gets its own layer because the bite erases whatever lies beneath it; drawn
    // directly, it would cut through the sky and the halo too.
    cairo_push_group(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, 0, x, y, r);
    addStop(p, 0, lighten(c, 0.7));
    addStop(p, 1, c);
    cairo_set_source(cr, p);
    circle(cr, x, y, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (crescent > 0) {
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        circle(cr, x + r * crescent, y - r * crescent * 0.4, r * 0.92);
        // DEST_OUT looks at the alpha alone: 0.92 leaves 8 percent of the disc showing on the dark
        // side.
        cairo_set_source_rgba(cr, 0, 0, 0, 0.92);
        cairo_fill(cr);
    }
    // Popping the group also restores the operator that was set before it, so the layer is painted
    // over the sky in the normal way.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// Stacks three triangles that get wider towards the ground, plus a trunk. With size 0.2 the tiers
// start 0.2, 0.156 and 0.112 above the ground and end 0.09, 0.05 and 0.01 above it, so they
// overlap. Everything is filled in one go with the current source, so the caller sets the colour
// first.
void pine(cairo_t* cr, double x, double ground, double size) {
    for (int i = 0; i < 3; ++i) {
        const double top = ground - size * (1.0 - i * 0.22);
        const double half = size * (0.22 + i * 0.08);
        const double bottom = ground - size * (0.45 - i * 0.2);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + half, bottom);
        cairo_line_to(cr, x - half, bottom);
        cairo_close_path(cr);
    }
    cairo_rectangle(cr, x - size * 0.03, ground - size * 0.3, size * 0.06, size * 0.3);
    cairo_fill(cr);
}

// The three stops share one colour and differ in alpha alone, so the band fades out at y -
// thickness and y + thickness without a visible edge.
void mist(cairo_t* cr, double y, double thickness, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - thickness, 0, y + thickness);
    addStop(p, 0, c, 0);
    addStop(p, 0.5, c, alpha);
    addStop(p, 1, c, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, y - thickness, 1, 2 * thickness);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void forest(cairo_t* cr, double H) {
    skyGradient(cr, H, {0x070720, 0x18164a, 0x3a2e74, 0x5a4a8e});
    stars(cr, 1, 140, 0, H * 0.6, 0.9);
    // Low on the left, in the gap between the limits row and the board: higher up it would
    // shine through the score panel and the star bar.
    moon(cr, 0.13, H * 0.372, 0.052, hex(0xfff4d8), 0.0);
    mist(cr, H * 0.66, 0.1, hex(0x9a8ad0), 0.25);
    ridge(cr, H, H * 0.7, 0.08, 3, 6, false, hex(0x2a2458), hex(0x1a1640));
    setColor(cr, hex(0x141034));
    // Both rows of pines draw from this one generator, so changing the number of back trees also
    // moves the front ones.
    Rng rng(7);
    for (int i = 0; i < 22; ++i)
        pine(cr, rng.next(), H * rng.range(0.78, 0.84), rng.range(0.14, 0.24));
    ridge(cr, H, H * 0.86, 0.04, 5, 5, false, hex(0x100c28), hex(0x08061a));
    // No colour is set here: the source is still the gradient that ridge left behind, so the front
    // trees blend into the near hill.
    for (int i = 0; i < 12; ++i)
        pine(cr, rng.next(), H * rng.range(0.93, 0.98), rng.range(0.22, 0.32));
    Rng fly(11);
    for (int i = 0; i < 12; ++i)
        glowDisc(cr, fly.next(), H * fly.range(0.72, 0.95), 0.012, hex(0xd0ff90), 0.8);
}

// The spirit's forest: green dusk without a moon, a glow in the heart of the trees and wisps.
void spiritForest(cairo_t* cr, double H) {
    skyGradient(cr, H, {0x04121a, 0x0a2a32, 0x15463e, 0x2a6a4e});
    stars(cr, 12, 60, 0, H * 0.35, 0.6);
    glowDisc(cr, 0.5, H * 0.6, 0.55, hex(0x7affc0), 0.3);
    mist(cr, H * 0.58, 0.08, hex(0x9affd0), 0.2);
    ridge(cr, H, H * 0.64, 0.06, 31, 6, false, hex(0x123a34), hex(0x0a2624));
    setColor(cr, hex(0x0a2a26));
    Rng rng(33);
    for (int i = 0; i < 26; ++i)
        pine(cr, rng.next(), H * rng.range(0.7, 0.78), rng.range(0.16, 0.3));
    mist(cr, H * 0.8, 0.06, hex(0x80e0b0), 0.18);
    ridge(cr, H, H * 0.84, 0.04, 35, 5, false, hex(0x08201c), hex(0x041210));
    // Replaces the gradient left by ridge, so these front trees are one flat colour instead of
    // matching the hill.
    setColor(cr, hex(0x06160f));
    for (int i = 0; i < 12; ++i)
        pine(cr, rng.next(), H * rng.range(0.92, 0.98), rng.range(0.24, 0.36));
    Rng wisp(37);
    for (int i = 0; i < 22; ++i)
        glowDisc(cr, wisp.next(), H * wisp.range(0.45, 0.95), wisp.range(0.008, 0.016),
                 hex(0xb0ffd8), 0.85);
}

void desert(cairo_t* cr, double H) {
    // The sky ends at three quarters of the height, which squeezes the bright dusk colours towards
    // the horizon; the ridges below cover the padded rest.
    skyGradient(cr, H * 0.75, {0x140e34, 0x3c1e5a, 0x8a3a72, 0xe07a6a, 0xf8b878});
    stars(cr, 2, 70, 0, H * 0.3, 0.7);
    glowDisc(cr, 0.35, H * 0.62, 0.5, hex(0xffb070), 0.5);
    moon(cr, 0.35, H * 0.62, 0.11, hex(0xffd890), 0.0);
    ridge(cr, H, H * 0.66, 0.05, 21, 4, false, hex(0x7a3a6a), hex(0x4a2250));
    ridge(cr, H, H * 0.76, 0.06, 22, 3, false, hex(0x5a2650), hex(0x34163c));
    ridge(cr, H, H * 0.88, 0.05, 23, 3, false, hex(0x3a1838), hex(0x1e0c22));
    // A pyramid and a lone cactus on the far dunes.
    cairo_move_to(cr, 0.68, H * 0.66);
    // The foot of the pyramid is level with the base of the farthest ridge, whose line stays at or
    // above that height, so the pyramid does not float.
    cairo_line_to(cr, 0.79, H * 0.585);
    cairo_line_to(cr, 0.9, H * 0.66);
    cairo_close_path(cr);
    setColor(cr, hex(0x5a2a5a));
    cairo_fill(cr);
    setColor(cr, hex(0x24102a));
    cairo_set_line_width(cr, 0.02);
    cairo_move_to(cr, 0.16, H * 0.87);
    cairo_line_to(cr, 0.16, H * 0.79);
    // The arms are separate open pieces that start on the trunk at x = 0.16, and one stroke draws
    // them together with it.
    cairo_move_to(cr, 0.16, H * 0.84);
    cairo_curve_to(cr, 0.12, H * 0.84, 0.12, H * 0.82, 0.12, H * 0.81);
    cairo_move_to(cr, 0.16, H * 0.83);
    cairo_curve_to(cr, 0.2, H * 0.83, 0.2, H * 0.81, 0.2, H * 0.8);
    cairo_stroke(cr);
}

void ocean(cairo_t* cr, double H) {
    skyGradient(cr, H, {0x1c6a9a, 0x124878, 0x0a2656, 0x050e30});
    // Light shafts from the surface.
    for (int i = 0; i < 5; ++i) {
        const double x = 0.1 + i * 0.22;
        cairo_move_to(cr, x - 0.05, 0);
        cairo_line_to(cr, x + 0.06, 0);
        cairo_line_to(cr, x + 0.25, H * 0.7);
        cairo_line_to(cr, x + 0.05, H * 0.7);
        cairo_close_path(cr);
    }
    // The five shafts were collected into one path, so one gradient fills them. It reaches zero
    // alpha at H * 0.7, where the shafts end, which hides their lower edges.
    cairo_pattern_t* shaft = cairo_pattern_create_linear(0, 0, 0, H * 0.7);
    addStop(shaft, 0, hex(0xa0e8ff), 0.22);
    addStop(shaft, 1, hex(0xa0e8ff), 0);
    cairo_set_source(cr, shaft);
    cairo_fill(cr);
    cairo_pattern_destroy(shaft);
    Rng rng(31);
    for (int i = 0; i < 26; ++i) {
        circle(cr, rng.next(), H * rng.range(0.1, 0.9), rng.range(0.004, 0.014));
        setColor(cr, hex(0xc0f0ff), rng.range(0.25, 0.6));
        cairo_set_line_width(cr, 0.0025);
        cairo_stroke(cr);
    }
    ridge(cr, H, H * 0.9, 0.04, 33, 4, false, hex(0x1a2a50), hex(0x0a1028));
    cairo_set_line_width(cr, 0.022);
    for (int i = 0; i < 9; ++i) {
        const double x = rng.next(), len = rng.range(0.12, 0.25);
        cairo_move_to(cr, x, H);
        // The control points lean 0.04 to the left and then to the right, giving an S-bend whose
        // tip ends straight above its root. Drawn after the ridge, the weed stands in front of the
        // sea floor.
        cairo_curve_to(cr, x - 0.04, H - len * 0.4, x + 0.04, H - len * 0.7, x, H - len);
        setColor(cr, hex(0x0c3a3a), 0.95);
        cairo_stroke(cr);
    }
}

void volcano(cairo_t* cr, double H) {
    skyGradient(cr, H * 0.8, {0x0c0614, 0x2a0a2a, 0x5a1430, 0xa03a24});
    stars(cr, 4, 50, 0, H * 0.3, 0.5);
    // Centred between the crater edges at 0.48 and 0.62 and painted before the mountain, which
    // then hides the lower part. The smaller glow further down is painted afterwards, so it spills
    // over the rim.
    glowDisc(cr, 0.55, H * 0.56, 0.45, hex(0xff6a20), 0.5);
    cairo_move_to(cr, -0.05, H * 0.82);
    cairo_curve_to(cr, 0.2, H * 0.78, 0.4, H * 0.66, 0.48, H * 0.56);
    cairo_line_to(cr, 0.62, H * 0.56);
    cairo_curve_to(cr, 0.72, H * 0.66, 0.9, H * 0.76, 1.05, H * 0.8);
    cairo_line_to(cr, 1.05, H);
    cairo_line_to(cr, -0.05, H);
    cairo_close_path(cr);
    setVertical(cr, H * 0.56, hex(0x3a1420), H, hex(0x12060c));
    cairo_fill(cr);
    // Lava trickles from the crater.
    cairo_set_line_width(cr, 0.012);
    cairo_move_to(cr, 0.52, H * 0.565);
    cairo_curve_to(cr, 0.5, H * 0.6, 0.47, H * 0.62, 0.44, H * 0.66);
    cairo_move_to(cr, 0.58, H * 0.565);
    cairo_curve_to(cr, 0.6, H * 0.61, 0.64, H * 0.63, 0.66, H * 0.68);
    setColor(cr, hex(0xff7a30), 0.85);
    cairo_stroke(cr);
    glowDisc(cr, 0.55, H * 0.56, 0.08, hex(0xffc060), 0.9);
    ridge(cr, H, H * 0.9, 0.04, 41, 5, true, hex(0x1c080e), hex(0x0a0306));
    Rng rng(43);
    for (int i = 0; i < 30; ++i)
        glowDisc(cr, rng.range(0.2, 0.9), H * rng.range(0.1, 0.55), rng.range(0.004, 0.01),
                 hex(0xffa040), rng.range(0.5, 1.0));
}

// Builds a five-cornered spike that grows down from base when down is set and up otherwise. The
// shoulders sit 0.6 of the width short of the tip: hanging from 0 with height 0.2 and width 0.05,
// the tip is at 0.2 and the shoulders at 0.17. The height must exceed 0.6 of the width or the
// shoulders pass the base. tilt moves the shoulders and tip and leaves the foot in place.
void crystal(cairo_t* cr, double x, double base, double height, double width, double tilt,
             bool down) {
    const double dir = down ? 1 : -1;
    const double tip = base + dir * height;
    cairo_move_to(cr, x - width / 2, base);
    cairo_line_to(cr, x - width / 2 + tilt, tip - dir * width * 0.6);
    cairo_line_to(cr, x + tilt, tip);
    cairo_line_to(cr, x + width / 2 + tilt, tip - dir * width * 0.6);
    cairo_line_to(cr, x + width / 2, base);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - width / 2, 0, x + width / 2, 0);
    addStop(p, 0, hex(0x6a3aa8), 0.85);
    addStop(p, 0.5, hex(0x3ad0e0), 0.75);
    addStop(p, 1, hex(0x2a1a60), 0.9);
    cairo_set_source(cr, p);
    // Keeps the path so that the pale outline below can stroke the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, hex(0xc8f4ff), 0.5);
    cairo_set_line_width(cr, 0.003);
    cairo_stroke(cr);
}

void cave(cairo_t* cr, double H) {
    skyGradient(cr, H, {0x0a0a22, 0x1a1446, 0x2a1a5a, 0x0e0a24});
    glowDisc(cr, 0.5, H * 0.5, 0.7, hex(0x40a0d0), 0.25);
    Rng rng(51);
    for (int i = 0; i < 10; ++i)
        crystal(cr, rng.next(), 0, rng.range(0.08, 0.24), rng.range(0.05, 0.09),
                rng.range(-0.02, 0.02), true);
    glowDisc(cr, 0.5, H * 0.95, 0.45, hex(0x50e0ff), 0.3);
    // Gives each floor crystal its own ninth of the width, so they cannot bunch up: number 4 lands
    // between 4.1 / 9 = 0.456 and 4.9 / 9 = 0.544. The ceiling crystals above are placed freely.
    for (int i = 0; i < 9; ++i)
        crystal(cr, (i + rng.range(0.1, 0.9)) / 9, H, rng.range(0.18, 0.42), rng.range(0.07, 0.12),
                rng.range(-0.04, 0.04), false);
    // The ground fades in softly: a hard ridge line here would cut across whatever panel sits
    // at the bottom of the screen.
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, H * 0.86, 0, H);
    addStop(ground, 0, hex(0x08061a), 0);
    addStop(ground, 1, hex(0x08061a), 0.85);
    cairo_set_source(cr, ground);
    cairo_rectangle(cr, 0, H * 0.86, 1, H * 0.14 + 0.01);
    cairo_fill(cr);
    cairo_pattern_destroy(ground);
    for (int i = 0; i < 18; ++i)
        sparkle(cr, rng.next(), H * rng.range(0.1, 0.95), rng.range(0.008, 0.018),
                rng.range(0.4, 0.9), hex(0xc0f0ff));
}

void space(cairo_t* cr, double H) {
    skyGradient(cr, H, {0x05040e, 0x0e0a2a, 0x140c34, 0x07061a});
    glowDisc(cr, 0.3, H * 0.3, 0.55, hex(0x7a3ac0), 0.35);
    glowDisc(cr, 0.75, H * 0.62, 0.5, hex(0x2a6ad0), 0.3);
    glowDisc(cr, 0.45, H * 0.85, 0.4, hex(0xc03a8a), 0.2);
    stars(cr, 7, 260, 0, H, 1.0);
    // A ringed planet.
    const double px = 0.78, py = H * 0.18, pr = 0.09;
    cairo_pattern_t* p = cairo_pattern_create_radial(px - pr * 0.4, py - pr * 0.4, 0, px, py, pr);
    addStop(p, 0, hex(0xffd8a8));
    addStop(p, 1, hex(0xa04a7a));
    cairo_set_source(cr, p);
    circle(cr, px, py, pr);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_translate(cr, px, py);
    cairo_rotate(cr, -0.35);
    // Flattens the circle into a ring of radii 0.153 and about 0.04. The transform is undone
    // before the stroke because cairo keeps the path across a restore; stroking while squashed
    // would make the line uneven in width.
    cairo_scale(cr, 1.0, 0.26);
    circle(cr, 0, 0, pr * 1.7);
    cairo_restore(cr);
    setColor(cr, hex(0xf0c8e0), 0.7);
    cairo_set_line_width(cr, 0.008);
    cairo_stroke(cr);
}

void temple(cairo_t* cr, double H) {
    skyGradient(cr, H * 0.75, {0x1e1a52, 0x5a3a84, 0xc06a8c, 0xf8a878, 0xffd8a0});
    stars(cr, 8, 40, 0, H * 0.2, 0.6);
    glowDisc(cr, 0.5, H * 0.6, 0.6, hex(0xffd090), 0.55);
    for (int i = 0; i < 14; ++i) {
        // Angles run from pi to 2 pi, which points upwards because y grows downwards. The 14 rays
        // are 0.08 radians wide and about 0.224 apart, so they do not overlap away from the
        // centre.
        const double a = kPi + kPi * (i + 0.5) / 14;
        cairo_move_to(cr, 0.5, H * 0.6);
        cairo_line_to(cr, 0.5 + std::cos(a - 0.04) * 1.2, H * 0.6 + std::sin(a - 0.04) * 1.2);
        cairo_line_to(cr, 0.5 + std::cos(a + 0.04) * 1.2, H * 0.6 + std::sin(a + 0.04) * 1.2);
        cairo_close_path(cr);
    }
    setColor(cr, hex(0xfff0c0), 0.08);
    cairo_fill(cr);
    moon(cr, 0.5, H * 0.6, 0.1, hex(0xffe0a0), 0.0);
    mist(cr, H * 0.45, 0.03, hex(0xffc8c0), 0.25);
    mist(cr, H * 0.52, 0.02, hex(0xffd0b0), 0.2);
    ridge(cr, H, H * 0.68, 0.05, 81, 5, false, hex(0x7a3a6a), hex(0x4a2258));
    // Temple on the hill: steps, columns and a roof.
    setColor(cr, hex(0x2a1438));
    // Ground line of the temple. Offsets from it are in screen widths, so the building keeps its
    // proportions on a taller screen.
    const double g = H * 0.7;
    cairo_rectangle(cr, 0.3, g - 0.02, 0.4, 0.04);
    cairo_rectangle(cr, 0.33, g - 0.04, 0.34, 0.02);
    for (int i = 0; i < 5; ++i)
        cairo_rectangle(cr, 0.35 + i * 0.07, g - 0.16, 0.025, 0.12);
    // The beam spans g - 0.18 to g - 0.155 and the columns start at g - 0.16, so they overlap by
    // 0.005 and no seam shows.
    cairo_rectangle(cr, 0.33, g - 0.18, 0.34, 0.025);
    cairo_move_to(cr, 0.31, g - 0.18);
    cairo_line_to(cr, 0.5, g - 0.27);
    cairo_line_to(cr, 0.69, g - 0.18);
    cairo_close_path(cr);
    cairo_fill(cr);
    ridge(cr, H, H * 0.8, 0.05, 82, 4, false, hex(0x3a1a4a), hex(0x1e0c2a));
}

void paintBoard(cairo_t* cr, double w, double h) {
    // Margins, radius and line widths follow the shorter side, so a long board does not get a
    // thicker frame. At 1000 by 600 the margin is 18 pixels and the radius 42.
    const double s = std::min(w, h);
    const double m = s * 0.03, r = s * 0.07;
    auto frame = [=](cairo_t* c) {
        roundedRect(c, m, m, w - 2 * m, h - 2 * m, r);
        cairo_set_line_width(c, s * 0.012);
        cairo_stroke(c);
    };
    blurredShape(cr, s * 0.025, 0, 0, hex(0x9a70ff), 0.9, frame);
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    setVertical(cr, m, hex(0x1c1640), h - m, hex(0x0c0a22), 0.72);
    cairo_fill(cr);
    cairo_save(cr);
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    // Keeps the blurred shadow inside the panel; without the clip it would darken the glow
    // outside. Clipping uses up the path, so the rim has to build it again.
    cairo_clip(cr);
    blurredShape(cr, s * 0.03, 0, s * 0.015, {0, 0, 0}, 0.6, frame);
    cairo_restore(cr);
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(rim, 0, hex(0xe8dcff));
    addStop(rim, 0.5, hex(0xa07ae8));
    addStop(rim, 1, hex(0x6a48c0));
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, s * 0.008);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    roundedRect(cr, m + s * 0.012, m + s * 0.012, w - 2 * m - s * 0.024, h - 2 * m - s * 0.024,
                r * 0.85);
    setColor(cr, {1, 1, 1}, 0.12);
    cairo_set_line_width(cr, s * 0.003);
    cairo_stroke(cr);
    for (double x : {m, w - m})
        for (double y : {m, h - m})
            sparkle(cr, x, y, s * 0.035, 0.9, hex(0xf0e8ff));
}

void paintCell(cairo_t* cr) {
    const double e = 0.86, r = 0.22;
    roundedRect(cr, -e, -e, 2 * e, 2 * e, r);
    setVertical(cr, -e, hex(0x0a0820), e, hex(0x1e1a44), 0.75);
    cairo_fill(cr);
    cairo_save(cr);
    roundedRect(cr, -e, -e, 2 * e, 2 * e, r);
    cairo_clip(cr);
    // Inner shadow from the top edge: everything outside the slot, blurred and pushed down.
    blurredShape(cr, 0.08, 0, 0.07, {0, 0, 0}, 0.75, [=](cairo_t* c) {
        cairo_rectangle(c, -2, -2, 4, 4);
        roundedRect(c, -e, -e, 2 * e, 2 * e, r);
        // Even-odd makes the slot a hole in the big rectangle whichever way the two outlines run.
        // The rectangle reaches well past the slot, so its own blurred outer edge stays out of
        // sight.
        cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(c);
    });
    cairo_restore(cr);
    roundedRect(cr, -e, -e, 2 * e, 2 * e, r);
    // Dark at the top and light at the bottom, the lip makes the slot look sunk. It is stroked
    // after the clip is lifted, so the outer half of the line shows as well.
    cairo_pattern_t* lip = cairo_pattern_create_linear(0, -e, 0, e);
    addStop(lip, 0, {0, 0, 0}, 0.35);
    addStop(lip, 0.6, hex(0x8a78d0), 0.1);
    addStop(lip, 1, hex(0xb8a8ff), 0.45);
    cairo_set_source(cr, lip);
    cairo_set_line_width(cr, 0.035);
    cairo_stroke(cr);
    cairo_pattern_destroy(lip);
}

void paintBlack(cairo_t* cr, double w, double h) {
    // Half the diagonal, so the last stop falls exactly on the corners. The centre stays at 0.72
    // alpha and lets the picture beneath show through.
    const double d = std::hypot(w, h) / 2;
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, d);
    addStop(p, 0, {0, 0, 0}, 0.72);
    addStop(p, 0.6, {0, 0, 0}, 0.85);
    addStop(p, 1, {0, 0, 0}, 1.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

void addBackgroundSprites(std::vector<SpriteDef>& out) {
    using Theme = void (*)(cairo_t*, double);
    struct Entry {
        Theme paint;
        const char* description;
    };
    // 0 the modes without a mission, 1 to 6 the campaign missions in order (forest spirit,
    // desert sun, sea serpent, fire drake, crystal golem, star sage), 7 time attack.
    static const Entry kThemes[] = {{forest, "moonlit forest"}, {spiritForest, "spirit forest"},
                                    {desert, "desert dusk"},    {ocean, "ocean deep"},
                                    {volcano, "volcano night"}, {cave, "crystal cave"},
                                    {space, "starfield"},       {temple, "sunrise temple"}};
    // The count must match the table, and the position gives the name: row 3 becomes bg3, so
    // reordering rows changes which picture a name shows.
    for (int i = 0; i < 8; ++i) {
        const Entry& e = kThemes[i];
        out.push_back({"bg" + std::to_string(i), 0.5625f,
                       std::string("background: ") + e.description, true,
                       [theme = e.paint](cairo_t* cr, double w, double h) {
                           // One unit becomes the full width on both axes: at 900 by 1600 the
                           // scene gets H of about 1.78.
                           cairo_scale(cr, w, w);
                           theme(cr, h / w);
                       }});
    }
    out.push_back(
        {"board", 1.0f, "board frame: translucent panel with a glowing rim", true, paintBoard});
    out.push_back({"cell", 1.0f, "empty cell slot, recessed", false,
                   [](cairo_t* cr, double, double) { paintCell(cr); }});
    out.push_back({"bgblack", 0.5625f, "black with a vignette, for dimming", true, paintBlack});
}

}  // namespace vantor::art
