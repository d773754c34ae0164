// Larger pictures: the result panel's outcome pictures and the six mission emblems.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "art/ArtKit.h"
#include "art/IconShapes.h"

namespace vantor::art {

namespace {

// Draws pictures with cairo in a box of about two units centred on the origin, y pointing down,
// and registers them as sprites. addPictureSprites turns two tables into SpriteDef entries whose
// callbacks may run long after it returns. A result entry calls its own painter, and the failure
// painters lay down halo first, then set icons or hand-drawn parts on it. A mission entry goes
// through paintMission, which supplies the shared medallion and calls the entry's shape and
// details in turn. Steps communicate through the cairo context, so the source, path and line width
// left by one carry into the next, and call order is layer order.
constexpr double kPi = std::numbers::pi;

// Backdrop for the failure pictures, so it has to be called before anything else is drawn. The
// thin ring gets half the glow's alpha: 0.45 for the glow gives 0.225 for the ring.
void halo(cairo_t* cr, Rgb c, double alpha) {
    glowDisc(cr, 0, 0, 0.98, c, alpha);
    circle(cr, 0, 0, 0.74);
    setColor(cr, c, alpha * 0.5);
    cairo_set_line_width(cr, 0.02);
    cairo_stroke(cr);
}

// Draws `paint` at `scale` around (x, y), optionally faded.
template <typename F>
void placed(cairo_t* cr, double x, double y, double scale, double alpha, F&& paint) {
    cairo_save(cr);
    // Translating before scaling keeps x and y in the caller's units. With x = -0.05 and scale 0.8
    // the picture moves by 0.05, not 0.04.
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // A faded picture is painted opaque into a group and then blended once. Applying alpha to the
    // separate shapes instead would let the lower ones show through where they overlap. At alpha 1
    // the group is skipped.
    if (alpha < 1) cairo_push_group(cr);
    paint();
    if (alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

void resultClear(cairo_t* cr) {
    // Sixteen wedges, 2π/16 ≈ 0.39 rad apart and 0.18 rad wide, so gaps of about 0.21 rad stay
    // between the rays. They collect in one path and are filled together after the loop.
    for (int i = 0; i < 16; ++i) {
        const double a = 2 * kPi * i / 16;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0.98 * std::cos(a - 0.09), 0.98 * std::sin(a - 0.09));
        cairo_line_to(cr, 0.98 * std::cos(a + 0.09), 0.98 * std::sin(a + 0.09));
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0.1, 0, 0, 0.98);
    addStop(p, 0, hex(0xfff0a0), 0.9);
    // Zero alpha at radius 0.98, where the wedges end, makes the rays fade out instead of stopping
    // at a hard edge.
    addStop(p, 1, hex(0xffa030), 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source holds its own reference, so this drops just the one obtained from the
    // create call.
    cairo_pattern_destroy(p);
    glowDisc(cr, 0, 0, 0.7, hex(0xfff4c0), 0.7);
    placed(cr, 0, 0.02, 0.78, 1, [cr] { paintIcon(cr, iconParts("icon_trophy")); });
    sparkle(cr, -0.6, -0.55, 0.14, 1);
    sparkle(cr, 0.62, -0.4, 0.1, 0.9);
    sparkle(cr, 0.5, 0.62, 0.12, 0.9, hex(0xfff0b0));
}

void failMoves(cairo_t* cr) {
    halo(cr, hex(0x8a7ac8), 0.45);
    // Recolours a local vector, so the grey-violet tint stays in this picture and other users of
    // the icon keep their colours.
    std::vector<IconPart> steps = iconParts("icon_moves");
    for (IconPart& s : steps)
        s.top = hex(0x9a94b8), s.bottom = hex(0x4a4468);
    // Alpha below 1 sends this through the group in placed, so the footprints fade as one layer.
    placed(cr, 0, 0, 0.85, 0.85, [&] { paintIcon(cr, steps); });
}

void failTime(cairo_t* cr) {
    halo(cr, hex(0x7a9ad8), 0.45);
    placed(cr, -0.05, 0, 0.8, 1, [cr] {
        // Tilts the glass about 20 degrees clockwise. The rotation happens inside the callback, so
        // the restore in placed removes it before the spilled grains are drawn in untilted
        // coordinates.
        cairo_rotate(cr, 0.35);
        const std::vector<IconPart> parts = {
            {hourglassFrame, hex(0xdce8ff), hex(0x7a90b8)},
            {hourglassSand, hex(0xf0d890), hex(0xb07a20)},
            {[](cairo_t* c, double g) {
                 // The crack: a zigzag of four points across the upper part of the glass, drawn in
                 // the tilted coordinates so that it leans with the frame.
                 polyline(c, {{-0.3, -0.5}, {-0.05, -0.32}, {-0.22, -0.2}, {0.1, -0.05}});
                 strokeGrown(c, 0.05, g);
             },
             hex(0x1b1233), hex(0x1b1233)}};
        paintIcon(cr, parts);
    });
    Rng rng(5);
    for (int i = 0; i < 14; ++i) {
        // Grains land in a low strip right of centre, x 0.25 to 0.75 and y 0.55 to 0.78, as if
        // spilled from the tilted glass.
        circle(cr, rng.range(0.25, 0.75), rng.range(0.55, 0.78), rng.range(0.015, 0.035));
        setColor(cr, hex(0xf0c860), 0.9);
        cairo_fill(cr);
    }
}

void failStuck(cairo_t* cr) {
    halo(cr, hex(0xc86a8a), 0.4);
    static const uint32_t kColours[] = {0x8c8c9c, 0x5e9e86, 0x4fbdf0, 0x3060e6,
                                        0x9b4fe2, 0xf0649f, 0xdc1c38, 0xf08a1c};
    roundedRect(cr, -0.72, -0.72, 1.44, 1.44, 0.14);
    setColor(cr, hex(0x140e30), 0.9);
    cairo_fill(cr);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Tiles are 0.29 wide at a pitch of 0.33, leaving gaps of 0.04. The last one ends at
            // -0.64 + 3 * 0.33 + 0.29 = 0.64, so the grid is centred and keeps a margin of 0.08
            // inside the board. A change to pitch or size must keep that sum balanced.
            const double x = -0.64 + col * 0.33, y = -0.64 + row * 0.33;
            // One step right moves the index by 5 and one step down by 3, neither a multiple of 8,
            // so tiles sharing a side differ in colour, as fits a board without moves. Row 1,
            // column 2 gives (3 + 10) % 8 = 5, the pink. Steps down and right add 8 and repeat the
            // colour.
            const Rgb c = hex(kColours[(row * 3 + col * 5) % 8]);
            roundedRect(cr, x, y, 0.29, 0.29, 0.07);
            setVertical(cr, y, lighten(c, 0.4), y + 0.29, darken(c, 0.3));
            cairo_fill(cr);
        }
    }
    glossOver(cr, -0.72, 0.2, 0.3, [](cairo_t* c) {
        // Same rectangle as the board, built again because the earlier fill cleared that path.
        roundedRect(c, -0.72, -0.72, 1.44, 1.44, 0.14);
        cairo_fill(c);
    });
    placed(cr, 0, 0, 0.7, 1, [cr] {
        paintIcon(cr, {{[](cairo_t* c, double g) {
                            circle(c, 0, 0, 0.7);
                            strokeGrown(c, 0.18, g);
                            // The bar's ends lie 0.48 * √2 ≈ 0.68 from the centre, inside the
                            // ring's band of 0.61 to 0.79, so they merge with it and do not poke
                            // out.
                            cairo_move_to(c, -0.48, 0.48);
                            cairo_line_to(c, 0.48, -0.48);
                            strokeGrown(c, 0.18, g);
                        },
                        hex(0xff8a8a), hex(0xc01830)}});
    });
}

void failBind(cairo_t* cr) {
    halo(cr, hex(0x9a7ad8), 0.45);
    drawChain(cr, {-0.8, -0.5}, {0.8, 0.5}, 0.3, hex(0xb8b4cc));
    drawChain(cr, {0.8, -0.5}, {-0.8, 0.5}, 0.3, hex(0xb8b4cc));
    // Drawn after the chains so that the lock covers their crossing at the origin.
    placed(cr, 0, 0.05, 0.42, 1, [cr] { paintIcon(cr, iconParts("icon_lock")); });
}

void failObstacle(cairo_t* cr) {
    halo(cr, hex(0xd86a5a), 0.4);
    placed(cr, 0, -0.04, 0.82, 1, [cr] { paintIcon(cr, iconParts("icon_banghae")); });
    Rng rng(9);
    for (int i = 0; i < 5; ++i) {
        const double x = rng.range(-0.7, 0.7), y = rng.range(0.72, 0.86);
        // Rubble: small pentagons with random size and turn, kept in a strip below the stone.
        roundedPolygon(cr, regularPolygon(5, rng.range(0.04, 0.07), rng.next(), {x, y}), 0.01);
        setColor(cr, hex(0x5a546a));
        cairo_fill(cr);
    }
}

void failGeneric(cairo_t* cr) {
    halo(cr, hex(0x7a7aa0), 0.35);
    placed(cr, 0, 0, 0.9, 0.8, [cr] {
        paintIcon(cr, {{[](cairo_t* c, double g) {
                            circle(c, 0, 0, 0.72);
                            fillGrown(c, g);
                        },
                        hex(0xb0acc4), hex(0x55506c)},
                       {[](cairo_t* c, double g) {
                            circle(c, -0.24, -0.12, 0.07);
                            circle(c, 0.24, -0.12, 0.07);
                            fillGrown(c, g);
                            // Starts a fresh sub-path so that no line is drawn from an earlier
                            // current point to the start of the mouth.
                            cairo_new_sub_path(c);
                            // With y pointing down, 1.2π to 1.8π is the top of the circle. The
                            // middle of the mouth is at y 0.14 and its corners at about 0.25,
                            // which makes it a frown.
                            cairo_arc(c, 0, 0.4, 0.26, kPi * 1.2, kPi * 1.8);
                            strokeGrown(c, 0.07, g);
                        },
                        hex(0x2a2440), hex(0x2a2440)},
                       {[](cairo_t* c, double g) {
                            // A tear below the right eye: pointed at the top, with two curves
                            // mirrored about x = 0.3.
                            cairo_move_to(c, 0.3, 0.0);
                            cairo_curve_to(c, 0.36, 0.12, 0.4, 0.18, 0.3, 0.24);
                            cairo_curve_to(c, 0.2, 0.18, 0.24, 0.12, 0.3, 0.0);
                            fillGrown(c, g);
                        },
                        hex(0xd0f0ff), hex(0x5ab0f0)}});
    });
}

// Missions: a medallion with a glowing silhouette.
struct Mission {
    // Becomes the sprite name, so it is the key by which the emblem is registered.
    const char* name;
    const char* description;
    // top and bottom colour the medallion disc. glow serves three times: the outer glow, the
    // blurred silhouette and, lightened, the lower end of the silhouette's gradient.
    uint32_t top, bottom, glow;
    // Must not set a colour: paintMission runs it once for the blurred glow and once for the crisp
    // silhouette, with a different source each time.
    void (*shape)(cairo_t*);
    // Runs once, over the finished silhouette, and sets its own colours.
    void (*details)(cairo_t*);
};

// Starts at the top of the head, runs down the right side, along a wavy hem from right to left and
// back up. Two tilted ellipses on top join the same fill.
void spirit(cairo_t* c) {
    cairo_move_to(c, 0, -0.42);
    cairo_curve_to(c, 0.36, -0.42, 0.42, -0.05, 0.4, 0.5);
    cairo_curve_to(c, 0.26, 0.4, 0.2, 0.58, 0.1, 0.46);
    cairo_curve_to(c, 0.02, 0.58, -0.06, 0.58, -0.12, 0.46);
    cairo_curve_to(c, -0.22, 0.58, -0.3, 0.42, -0.4, 0.5);
    cairo_curve_to(c, -0.42, -0.05, -0.36, -0.42, 0, -0.42);
    cairo_close_path(c);
    ellipsePath(c, -0.14, -0.55, 0.2, 0.08, -0.6);
    ellipsePath(c, 0.14, -0.55, 0.2, 0.08, 0.6);
    cairo_fill(c);
}

void spiritEyes(cairo_t* c) {
    ellipsePath(c, -0.13, -0.08, 0.06, 0.09);
    ellipsePath(c, 0.13, -0.08, 0.06, 0.09);
    setColor(c, hex(0x1a4a2a));
    cairo_fill(c);
}

void sun(cairo_t* c) {
    circle(c, 0, -0.08, 0.3);
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * kPi * i / 12;
        // Rays are triangles with their base at radius 0.38, leaving a gap of 0.08 to the disc,
        // and their tip at 0.58. For i = 3 the angle is π/2 and the tip lies at (0, 0.5), where
        // the dunes painted later cover it.
        cairo_move_to(c, 0.38 * std::cos(a - 0.12), -0.08 + 0.38 * std::sin(a - 0.12));
        cairo_line_to(c, 0.58 * std::cos(a), -0.08 + 0.58 * std::sin(a));
        cairo_line_to(c, 0.38 * std::cos(a + 0.12), -0.08 + 0.38 * std::sin(a + 0.12));
        cairo_close_path(c);
    }
    cairo_fill(c);
}

void dunes(cairo_t* c) {
    cairo_save(c);
    circle(c, 0, 0, 0.8);
    // The dune shape runs out to 0.9, past the medallion, so it is cut to a circle. The
    // surrounding save and restore matter because a clip left in place would also cut the gloss
    // and rim that paintMission draws afterwards.
    cairo_clip(c);
    cairo_move_to(c, -0.9, 0.5);
    cairo_curve_to(c, -0.4, 0.3, 0.1, 0.6, 0.9, 0.4);
    cairo_line_to(c, 0.9, 0.9);
    cairo_line_to(c, -0.9, 0.9);
    cairo_close_path(c);
    setColor(c, hex(0x7a3010), 0.9);
    cairo_fill(c);
    cairo_restore(c);
}

void serpent(cairo_t* c) {
    cairo_move_to(c, -0.6, 0.45);
    cairo_curve_to(c, -0.2, 0.75, 0.1, 0.1, -0.1, -0.05);
    cairo_curve_to(c, -0.3, -0.2, -0.1, -0.55, 0.25, -0.45);
    cairo_set_line_width(c, 0.2);
    // Stroking clears the path, so the body can be a thick line while the head and back fins are
    // filled shapes.
    cairo_stroke(c);
    ellipsePath(c, 0.34, -0.42, 0.2, 0.13, 0.2);
    cairo_fill(c);
    for (int i = 0; i < 4; ++i) {
        const double x = -0.32 + i * 0.1, y = 0.5 - i * 0.2;
        cairo_move_to(c, x - 0.1, y);
        cairo_line_to(c, x - 0.16, y - 0.2);
        cairo_line_to(c, x + 0.04, y - 0.06);
        cairo_close_path(c);
    }
    cairo_fill(c);
}

void waves(cairo_t* c) {
    for (int i = 0; i < 2; ++i) {
        const double y = 0.5 + i * 0.14;
        cairo_move_to(c, -0.7, y);
        // Each line is four S-curves of width 0.35, ending at -0.35, 0, 0.35 and 0.7. Every curve
        // starts where the last ended, so the line stays unbroken.
        for (int k = 0; k < 4; ++k)
            cairo_curve_to(c, -0.6 + k * 0.35, y - 0.1, -0.5 + k * 0.35, y + 0.1, -0.35 + k * 0.35,
                           y);
    }
    setColor(c, hex(0x9af0ff), 0.8);
    cairo_set_line_width(c, 0.05);
    cairo_stroke(c);
    // The eye, placed on the head ellipse that serpent draws around (0.34, -0.42). Moving one
    // means moving the other.
    circle(c, 0.4, -0.44, 0.035);
    setColor(c, hex(0x0a2a4a));
    cairo_fill(c);
}

void drake(cairo_t* c) {
    // A head in profile facing right. The step back to (0.22, 0.06), between points at x 0.62 and
    // 0.5, cuts the open mouth.
    roundedPolygon(c,
                   {{-0.5, 0.6},
                    {-0.42, 0.05},
                    {-0.28, -0.3},
                    {-0.5, -0.66},
                    {-0.08, -0.44},
                    {0.2, -0.4},
                    {0.62, -0.18},
                    {0.62, 0.0},
                    {0.22, 0.06},
                    {0.5, 0.26},
                    {0.08, 0.3},
                    {-0.08, 0.6}},
                   0.04);
    cairo_fill(c);
}

void drakeEye(cairo_t* c) {
    ellipsePath(c, 0.12, -0.24, 0.07, 0.04, 0.3);
    setColor(c, hex(0xff3a10));
    cairo_fill(c);
}

void golem(cairo_t* c) {
    roundedRect(c, -0.17, -0.6, 0.34, 0.28, 0.06);
    roundedRect(c, -0.38, -0.28, 0.76, 0.54, 0.1);
    roundedRect(c, -0.62, -0.24, 0.2, 0.58, 0.08);
    roundedRect(c, 0.42, -0.24, 0.2, 0.58, 0.08);
    roundedRect(c, -0.32, 0.3, 0.26, 0.34, 0.06);
    roundedRect(c, 0.06, 0.3, 0.26, 0.34, 0.06);
    // Shoulder spikes, mirrored in x. They need closing by hand because polyline gets an open list
    // of points.
    polyline(c, {{-0.44, -0.24}, {-0.5, -0.52}, {-0.3, -0.3}});
    cairo_close_path(c);
    polyline(c, {{0.44, -0.24}, {0.5, -0.52}, {0.3, -0.3}});
    cairo_close_path(c);
    cairo_fill(c);
}

void golemEyes(cairo_t* c) {
    // These positions depend on golem: the eyes sit in its head block, y -0.6 to -0.32, and the
    // diamond in its chest.
    glowDisc(c, -0.07, -0.47, 0.09, hex(0x40f0ff), 1);
    glowDisc(c, 0.07, -0.47, 0.09, hex(0x40f0ff), 1);
    roundedPolygon(c, {{0, -0.18}, {0.12, 0}, {0, 0.16}, {-0.12, 0}}, 0.02);
    setColor(c, hex(0x40c0f0));
    cairo_fill(c);
}

void sage(cairo_t* c) {
    cairo_move_to(c, -0.34, -0.18);
    cairo_curve_to(c, -0.2, -0.4, -0.1, -0.6, 0.2, -0.72);
    cairo_curve_to(c, 0.1, -0.5, 0.2, -0.3, 0.34, -0.18);
    cairo_close_path(c);
    ellipsePath(c, 0, -0.16, 0.46, 0.08);
    cairo_move_to(c, -0.22, -0.1);
    cairo_line_to(c, 0.22, -0.1);
    cairo_line_to(c, 0, 0.3);
    cairo_close_path(c);
    cairo_move_to(c, -0.2, 0.0);
    cairo_curve_to(c, -0.4, 0.3, -0.44, 0.5, -0.48, 0.66);
    cairo_line_to(c, 0.48, 0.66);
    cairo_curve_to(c, 0.44, 0.5, 0.4, 0.3, 0.2, 0.0);
    cairo_close_path(c);
    cairo_fill(c);
    // The staff is a line, so it is stroked apart from the filled figure. Its top at (0.56, -0.36)
    // lies just under the larger star of sageStars.
    cairo_move_to(c, 0.6, 0.66);
    cairo_line_to(c, 0.56, -0.36);
    cairo_set_line_width(c, 0.06);
    cairo_stroke(c);
}

void sageStars(cairo_t* c) {
    roundedPolygon(c, starPoints(5, 0.16, 0.07, 0, {0.56, -0.46}), 0.01);
    roundedPolygon(c, starPoints(5, 0.08, 0.035, 0, {0.02, -0.36}), 0.005);
    setColor(c, hex(0xffd040));
    cairo_fill(c);
}

// The sprite callbacks keep references to these entries, so the table has to outlive them. At
// namespace scope it does.
const Mission kMissions[] = {
    {"summon1", "forest spirit", 0x3a9a5a, 0x0e3a24, 0x90ffb0, spirit, spiritEyes},
    {"summon2", "desert sun", 0xf0a040, 0x8a2a20, 0xffe080, sun, dunes},
    {"summon3", "sea serpent", 0x2a8ad0, 0x0a1e5a, 0x90e8ff, serpent, waves},
    {"summon4", "fire drake", 0xd04a20, 0x4a0a14, 0xffa060, drake, drakeEye},
    {"summon5", "crystal golem", 0x6a5ad0, 0x1a1250, 0xa0f0ff, golem, golemEyes},
    {"summon6", "star sage", 0x4a3aa0, 0x100a3a, 0xe0c8ff, sage, sageStars},
};

void paintMission(cairo_t* cr, const Mission& m) {
    glowDisc(cr, 0, 0, 1.0, hex(m.glow), 0.45);
    blurredShape(cr, 0.05, 0, 0.06, {0, 0, 0}, 0.55, [](cairo_t* c) {
        circle(c, 0, 0, 0.86);
        cairo_fill(c);
    });
    circle(cr, 0, 0, 0.82);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, -0.3, 0.05, 0, 0, 0.9);
    addStop(p, 0, hex(m.top));
    addStop(p, 1, hex(m.bottom));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Zero offset makes this a glow around the figure, in contrast to the shadow above, which is
    // shifted down by 0.06.
    blurredShape(cr, 0.06, 0, 0, hex(m.glow), 1.0, m.shape);
    // Has to come right before the shape call, which paints with whatever source is set.
    setVertical(cr, -0.7, hex(0xfffcf0), 0.7, lighten(hex(m.glow), 0.3));
    m.shape(cr);
    m.details(cr);
    glossOver(cr, -0.82, 0.0, 0.3, [](cairo_t* c) {
        circle(c, 0, 0, 0.82);
        cairo_fill(c);
    });
    circle(cr, 0, 0, 0.84);
    setColor(cr, hex(0x2a1a08));
    cairo_set_line_width(cr, 0.1);
    // The dark band covers radii 0.79 to 0.89 and hides the disc's edge at 0.82 and the dunes' cut
    // at 0.8. Keeping the path lets the narrower gold stroke follow it, leaving 0.02 of dark on
    // either side.
    cairo_stroke_preserve(cr);
    setVertical(cr, -0.84, hex(0xfff0a0), 0.84, hex(0xb06a10));
    cairo_set_line_width(cr, 0.06);
    cairo_stroke(cr);
    sparkle(cr, -0.56, -0.6, 0.12, 0.95);
}

}  // namespace

void addPictureSprites(std::vector<SpriteDef>& out) {
    struct Entry {
        const char* name;
        const char* description;
        void (*paint)(cairo_t*);
    };
    // Static because the lambdas below hold references to the entries and may run after this
    // function has returned.
    static const Entry kResults[] = {
        {"result_clear", "result: stage clear (trophy and burst)", resultClear},
        {"fail_moves", "result: out of moves (empty footprints)", failMoves},
        {"fail_time", "result: out of time (broken hourglass)", failTime},
        {"fail_stuck", "result: no moves left (blocked grid)", failStuck},
        {"fail_bind", "result: bound (chains)", failBind},
        {"fail_obstacle", "result: obstacles won (cracked stone)", failObstacle},
        {"fail_generic", "result: failed (sad faded rune)", failGeneric},
    };
    for (const Entry& e : kResults)
        out.push_back({e.name, 1.0f, e.description, false,
                       [&e](cairo_t* cr, double, double) { e.paint(cr); }});
    // The description is joined into a new std::string, while the painter refers back to the table
    // entry for its colours and functions.
    for (const Mission& m : kMissions)
        out.push_back({m.name, 1.0f, std::string("mission emblem: ") + m.description, false,
                       [&m](cairo_t* cr, double, double) { paintMission(cr, m); }});
}

}  // namespace vantor::art
