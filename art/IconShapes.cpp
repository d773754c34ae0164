/*
 * Builds icon silhouettes as cairo paths and paints them by passing `g` to fillGrown or
 * strokeGrown; ellipsePath alone only adds to the path. Where a shape is placed by a transform,
 * the transform is undone before painting, so `g` and line widths stay in the caller's units. The
 * hourglass, the stone and the trophy are split into functions that share one set of coordinates,
 * so a caller can set a different colour before each part. A point moved in one of them has to be
 * checked against its partner.
 */
#include "art/IconShapes.h"

#include <cmath>
#include <numbers>

#include "art/ArtKit.h"

namespace vantor::art {

namespace {
constexpr double kPi = std::numbers::pi;
}

// The path survives cairo_restore because cairo transforms points as they are added, so only the
// scaling is undone. Neither radius may be 0: a zero scale puts the context into an error state.
void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
}

void footprint(cairo_t* cr, double x, double y, double size, double angle, double g) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, size, size);
    ellipsePath(cr, 0, 0.05, 0.3, 0.42);
    ellipsePath(cr, 0.02, 0.5, 0.2, 0.22);
    const double toes[][3] = {
        {-0.22, -0.5, 0.09}, {-0.06, -0.6, 0.1}, {0.1, -0.58, 0.09}, {0.24, -0.48, 0.08}};
    for (const auto& t : toes)
        circle(cr, t[0], t[1], t[2]);
    cairo_restore(cr);
    fillGrown(cr, g);
}

void arcArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1, double width,
              double g) {
    const double dir = a1 > a0 ? 1 : -1;
    // The shaft ends 0.35 rad early to leave room for the head: a0 = 0, a1 = 3 stops at 2.65. The
    // sweep must be longer than that; with a1 = 0.2, stop is -0.15 and cairo_arc would add a full
    // turn to reach it.
    const double stop = a1 - dir * 0.35;
    cairo_new_sub_path(cr);
    if (dir > 0)
        cairo_arc(cr, cx, cy, r, a0, stop);
    else
        cairo_arc_negative(cr, cx, cy, r, a0, stop);
    strokeGrown(cr, width, g);
    // Head: a triangle pointing along the arc.
    const double tipX = cx + r * std::cos(a1), tipY = cy + r * std::sin(a1);
    const double bx = cx + r * std::cos(stop), by = cy + r * std::sin(stop);
    // The radial direction at the shaft's end. The head's base lies along it and is 2.2 line
    // widths across, so it overhangs the stroke on both sides.
    const double nx = std::cos(stop), ny = std::sin(stop);
    const double h = width * 1.1;
    cairo_move_to(cr, tipX, tipY);
    cairo_line_to(cr, bx + nx * h, by + ny * h);
    cairo_line_to(cr, bx - nx * h, by - ny * h);
    cairo_close_path(cr);
    fillGrown(cr, g);
}

void boltShape(cairo_t* cr, double g) {
    polyline(cr, {{0.18, -0.85},
                  {-0.42, 0.1},
                  {-0.02, 0.1},
                  {-0.2, 0.85},
                  {0.45, -0.18},
                  {0.04, -0.18},
                  {0.3, -0.85}});
    cairo_close_path(cr);
    fillGrown(cr, g);
}

void hourglassFrame(cairo_t* cr, double g) {
    roundedRect(cr, -0.55, -0.85, 1.1, 0.16, 0.06);
    roundedRect(cr, -0.55, 0.69, 1.1, 0.16, 0.06);
    fillGrown(cr, g);
    cairo_move_to(cr, -0.42, -0.69);
    cairo_curve_to(cr, -0.42, -0.2, -0.1, -0.1, -0.1, 0);
    cairo_curve_to(cr, -0.1, 0.1, -0.42, 0.2, -0.42, 0.69);
    cairo_line_to(cr, 0.42, 0.69);
    cairo_curve_to(cr, 0.42, 0.2, 0.1, 0.1, 0.1, 0);
    cairo_curve_to(cr, 0.1, -0.1, 0.42, -0.2, 0.42, -0.69);
    cairo_close_path(cr);
    fillGrown(cr, g);
}

void hourglassSand(cairo_t* cr, double g) {
    // The upper sand ends at y = -0.08, just above the neck that hourglassFrame puts at y = 0; the
    // lower heap stays above the bottom cap at 0.69.
    cairo_move_to(cr, -0.28, -0.4);
    cairo_curve_to(cr, -0.2, -0.2, -0.05, -0.12, 0, -0.08);
    cairo_curve_to(cr, 0.05, -0.12, 0.2, -0.2, 0.28, -0.4);
    cairo_close_path(cr);
    cairo_move_to(cr, -0.34, 0.66);
    cairo_curve_to(cr, -0.3, 0.42, -0.1, 0.32, 0, 0.3);
    cairo_curve_to(cr, 0.1, 0.32, 0.3, 0.42, 0.34, 0.66);
    cairo_close_path(cr);
    fillGrown(cr, g);
}

void plusBadge(cairo_t* cr, double x, double y, double size, double g) {
    const double t = size * 0.36;
    roundedRect(cr, x - size, y - t, 2 * size, 2 * t, t * 0.5);
    roundedRect(cr, x - t, y - size, 2 * t, 2 * size, t * 0.5);
    fillGrown(cr, g);
}

void chainLink(cairo_t* cr, double x, double y, double angle, double len, double g) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    roundedRect(cr, -len / 2, -len * 0.26, len, len * 0.52, len * 0.26);
    cairo_restore(cr);
    strokeGrown(cr, len * 0.16, g);
}

void stoneSlab(cairo_t* cr, double g) {
    roundedPolygon(cr,
                   {{-0.78, -0.6},
                    {-0.2, -0.78},
                    {0.7, -0.66},
                    {0.82, 0.1},
                    {0.66, 0.7},
                    {-0.1, 0.8},
                    {-0.8, 0.62},
                    {-0.7, 0.0}},
                   0.1);
    fillGrown(cr, g);
}

void stoneCrack(cairo_t* cr, double g) {
    polyline(cr, {{-0.1, -0.74}, {0.05, -0.35}, {-0.15, -0.05}, {0.12, 0.3}, {0.0, 0.74}});
    // Both side branches start on a corner of the main crack, so they must move with it.
    cairo_move_to(cr, -0.15, -0.05);
    cairo_line_to(cr, -0.6, 0.15);
    cairo_move_to(cr, 0.12, 0.3);
    cairo_line_to(cr, 0.5, 0.38);
    strokeGrown(cr, 0.09, g);
}

void trophyCup(cairo_t* cr, double g) {
    cairo_move_to(cr, -0.5, -0.78);
    cairo_line_to(cr, 0.5, -0.78);
    cairo_curve_to(cr, 0.5, -0.1, 0.3, 0.12, 0, 0.16);
    cairo_curve_to(cr, -0.3, 0.12, -0.5, -0.1, -0.5, -0.78);
    cairo_close_path(cr);
    fillGrown(cr, g);
    cairo_new_sub_path(cr);
    // Rising from 90 to 270 degrees passes through 180, which bulges left; the other handle runs
    // backwards through 0 to bulge right.
    cairo_arc(cr, -0.5, -0.45, 0.24, kPi * 0.5, kPi * 1.5);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0.5, -0.45, 0.24, kPi * 0.5, -kPi * 0.5);
    strokeGrown(cr, 0.1, g);
    // The stem overlaps the bowl, which ends at 0.16, and the top of trophyBase at 0.48, so no gap
    // shows.
    roundedRect(cr, -0.09, 0.1, 0.18, 0.4, 0.04);
    fillGrown(cr, g);
}

void trophyBase(cairo_t* cr, double g) {
    roundedRect(cr, -0.42, 0.48, 0.84, 0.34, 0.08);
    fillGrown(cr, g);
}

void gemBody(cairo_t* cr, double g) {
    polyline(cr, {{-0.4, -0.62}, {0.4, -0.62}, {0.8, -0.2}, {0, 0.78}, {-0.8, -0.2}});
    cairo_close_path(cr);
    fillGrown(cr, g);
}

}  // namespace vantor::art
