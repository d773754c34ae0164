/*
 * Cairo helpers for drawing icons and effects. The path builders add outlines to the context and
 * leave painting to the caller, while the colour helpers set its source. Shadows and gloss take
 * another route: the shape is drawn into an 8-bit mask in device pixels, blurred if wanted, and
 * the source is painted through it. paintIcon() combines these into a finished icon. The mask
 * effects read the target's size as an image surface, so the context must draw on one.
 */
#include "art/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantor::art {

namespace {

constexpr double kPi = std::numbers::pi;

// One box-blur pass over an 8-bit mask, along rows or columns; three passes approximate a
// Gaussian closely enough for shadows and glows.
void boxPass(unsigned char* data, int w, int h, int stride, int radius, bool rows,
             std::vector<unsigned char>& line) {
    // The same loop serves both directions: step is the distance in bytes between neighbouring
    // pixels of a line, 1 along a row and stride down a column.
    const int lines = rows ? h : w;
    const int len = rows ? w : h;
    const int step = rows ? 1 : stride;
    const int window = 2 * radius + 1;
    // The line is copied first because results are written in place, while the sliding window
    // still needs the original values behind it.
    line.resize(len);
    for (int l = 0; l < lines; ++l) {
        unsigned char* p = rows ? data + l * stride : data + l;
        for (int i = 0; i < len; ++i)
            line[i] = p[i * step];
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < len) ? line[i] : 0;
        for (int i = 0; i < len; ++i) {
            p[i * step] = static_cast<unsigned char>(sum / window);
            const int out = i - radius;
            const int in = i + radius + 1;
            if (out >= 0) sum -= line[out];
            if (in < len) sum += line[in];
        }
    }
}

void blurMask(cairo_surface_t* mask, double radiusPx) {
    // Each pass uses half the requested radius: 6 pixels give a box radius of 3 and a window of 7.
    // Requests under one pixel round to 0 and leave the mask sharp.
    const int radius = static_cast<int>(std::lround(radiusPx / 2.0));
    if (radius < 1) return;
    // Cairo requires a flush before its pixels are touched directly and cairo_surface_mark_dirty()
    // afterwards, or it may work with stale data.
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int w = cairo_image_surface_get_width(mask);
    const int h = cairo_image_surface_get_height(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    std::vector<unsigned char> line;
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(data, w, h, stride, radius, true, line);
        boxPass(data, w, h, stride, radius, false, line);
    }
    cairo_surface_mark_dirty(mask);
}

// An A8 surface the size of the target with the same user transform as `cr`.
cairo_surface_t* renderMask(cairo_t* cr, const Shape& shape) {
    // The caller owns the returned mask and must destroy it.
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_t* mask =
        cairo_image_surface_create(CAIRO_FORMAT_A8, cairo_image_surface_get_width(target),
                                   cairo_image_surface_get_height(target));
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_set_matrix(m, &matrix);
    // A new context starts with butt caps and mitred joins and takes over nothing from cr but the
    // matrix set above, so round ends are set again here.
    cairo_set_line_cap(m, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(m, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(m, 1, 1, 1, 1);
    shape(m);
    cairo_destroy(m);
    return mask;
}

// Paints the current source of `cr` through `mask`, offset by (dx, dy) user units.
void paintThroughMask(cairo_t* cr, cairo_surface_t* mask, double dx, double dy) {
    // The offset must be converted while the user transform is still in force. The identity matrix
    // then lays mask pixels one to one on the target. A gradient source does not move with it,
    // because cairo fixes a pattern to the user space in effect when it was set.
    cairo_user_to_device_distance(cr, &dx, &dy);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, mask, dx, dy);
    cairo_restore(cr);
}

}  // namespace

// Linear and not clamped: 0.2 and 0.6 at t = 0.25 give 0.3, and t outside 0 to 1 runs past the two
// colours.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

void setVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top, alpha);
    addStop(p, 1, bottom, alpha);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours can be released at once.
    cairo_pattern_destroy(p);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so opposite corners cannot overlap: a 10 by 4
    // box asked for 3 gets 2.
    r = std::min({r, w / 2, h / 2});
    // Starting a new sub-path stops cairo from joining an earlier current point to the first arc.
    // The straight sides are the lines cairo draws between one arc's end and the next one's start.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void roundedPolygon(cairo_t* cr, const std::vector<Pt>& pts, double r) {
    const size_t n = pts.size();
    if (n < 3) return;
    auto toward = [](Pt from, Pt to, double d) {
        const double len = std::hypot(to.x - from.x, to.y - from.y);
        // Stopping at the middle of the edge keeps the cuts of two neighbouring corners from
        // crossing: on an edge of 10, r = 3 gives 0.3 and r = 8 gives 0.5. Coinciding points have
        // length 0 and stay put instead of dividing by zero.
        const double t = len > 0 ? std::min(d / len, 0.5) : 0;
        return Pt{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    };
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        const Pt prev = pts[(i + n - 1) % n];
        const Pt cur = pts[i];
        const Pt next = pts[(i + 1) % n];
        const Pt a = toward(cur, prev, r);
        const Pt b = toward(cur, next, r);
        if (i == 0)
            cairo_move_to(cr, a.x, a.y);
        else
            cairo_line_to(cr, a.x, a.y);
        // Cairo has only cubic curves, so this is the quadratic curve from a to b with the corner
        // as its control point, written as a cubic. Its two controls lie two thirds of the way to
        // the corner.
        cairo_curve_to(cr, (a.x + 2 * cur.x) / 3, (a.y + 2 * cur.y) / 3, (b.x + 2 * cur.x) / 3,
                       (b.y + 2 * cur.y) / 3, b.x, b.y);
    }
    cairo_close_path(cr);
}

std::vector<Pt> regularPolygon(int sides, double radius, double rotation, Pt centre) {
    std::vector<Pt> pts;
    for (int i = 0; i < sides; ++i) {
        // The quarter turn puts the first vertex at the top, since y grows downwards. Four sides
        // of radius 1 give (0,-1), (1,0), (0,1) and (-1,0).
        const double a = rotation + 2 * kPi * i / sides - kPi / 2;
        pts.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return pts;
}

std::vector<Pt> starPoints(int points, double outer, double inner, double rotation, Pt centre) {
    std::vector<Pt> pts;
    for (int i = 0; i < 2 * points; ++i) {
        // Outer and inner vertices alternate, so the angle advances by half a point: a star of 5
        // has 10 vertices, 36 degrees apart, beginning with an outer one at the top.
        const double a = rotation + kPi * i / points - kPi / 2;
        const double r = (i % 2 == 0) ? outer : inner;
        pts.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return pts;
}

void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// Leaves the path open; a caller that wants an outline closed has to close it.
void polyline(cairo_t* cr, const std::vector<Pt>& pts) {
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, pts[i].x, pts[i].y);
        else
            cairo_line_to(cr, pts[i].x, pts[i].y);
    }
}

void blurredShape(cairo_t* cr, double blur, double dx, double dy, Rgb c, double alpha,
                  const Shape& shape) {
    cairo_surface_t* mask = renderMask(cr, shape);
    // The blur is given in user units but applied in pixels. Taking the length of the transformed
    // vector keeps it independent of rotation: 0.07 at a scale of 100 is 7 pixels.
    double bx = blur, by = 0;
    cairo_user_to_device_distance(cr, &bx, &by);
    blurMask(mask, std::hypot(bx, by));
    setColor(cr, c, alpha);
    paintThroughMask(cr, mask, dx, dy);
    cairo_surface_destroy(mask);
}

// The white fades from alpha at y0 to nothing at y1, and the mask confines it to the shape.
void glossOver(cairo_t* cr, double y0, double y1, double alpha, const Shape& shape) {
    cairo_surface_t* mask = renderMask(cr, shape);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, {1, 1, 1}, alpha);
    addStop(p, 1, {1, 1, 1}, 0);
    cairo_set_source(cr, p);
    paintThroughMask(cr, mask, 0, 0);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(mask);
}

void ovalHighlight(cairo_t* cr, double cy, double rx, double ry, double y0, double y1,
                   double alphaTop, double alphaBottom) {
    cairo_save(cr);
    cairo_translate(cr, 0, cy);
    cairo_scale(cr, rx, ry);
    circle(cr, 0, 0, 1);
    // Restoring before the fill keeps the ellipse, as the path is already transformed, and lets y0
    // and y1 be read in the caller's units. Both radii must be non-zero, since a zero scale puts
    // the context into an error state.
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, {1, 1, 1}, alphaTop);
    addStop(p, 1, {1, 1, 1}, alphaBottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void glowDisc(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    addStop(p, 0, c, alpha);
    // The early middle stop makes a bright core with a long tail: alpha 0.8 is down to 0.36 at 35
    // percent of the radius, and 0 at the rim leaves no visible edge.
    addStop(p, 0.35, c, alpha * 0.45);
    addStop(p, 1, c, 0);
    cairo_set_source(cr, p);
    circle(cr, x, y, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void sparkle(cairo_t* cr, double x, double y, double size, double alpha, Rgb c) {
    glowDisc(cr, x, y, size * 0.6, c, alpha * 0.6);
    // The curve controls stay within t of the centre, which pulls the sides inwards between the
    // four tips. For size 10, t is 1.2 and the first controls are 0.36 right and 1.2 up, then 1.2
    // right and 0.36 up.
    const double t = size * 0.12;
    cairo_move_to(cr, x, y - size);
    cairo_curve_to(cr, x + t * 0.3, y - t, x + t, y - t * 0.3, x + size, y);
    cairo_curve_to(cr, x + t, y + t * 0.3, x + t * 0.3, y + t, x, y + size);
    cairo_curve_to(cr, x - t * 0.3, y + t, x - t, y + t * 0.3, x - size, y);
    cairo_curve_to(cr, x - t, y - t * 0.3, x - t * 0.3, y - t, x, y - size);
    cairo_close_path(cr);
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

void drawChain(cairo_t* cr, Pt a, Pt b, double link, Rgb metal) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // Rounds the number of links down and stretches the spacing to fill the distance: length 100
    // with link 10 gives 12 links, 8.33 apart. At least one link is drawn, and link must be above
    // zero.
    const int count = std::max(1, static_cast<int>(len / (link * 0.78)));
    const double step = len / count;
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    const Rgb ink = hex(0x14101e);
    for (int pass = 0; pass < 2; ++pass) {
        // Rings first, then the edge-on links over their ends so the chain looks interlocked.
        for (int i = pass; i < count; i += 2) {
            cairo_save(cr);
            cairo_translate(cr, a.x, a.y);
            cairo_rotate(cr, angle);
            // After the rotation x runs along the chain, so this moves to the middle of link i.
            cairo_translate(cr, (i + 0.5) * step, 0);
            if (pass == 1) {
                cairo_move_to(cr, -link * 0.42, 0);
                cairo_line_to(cr, link * 0.42, 0);
                cairo_set_line_width(cr, link * 0.34);
                setColor(cr, ink, 0.9);
                // The path is kept for the narrower metal stroke, which leaves an ink rim of 0.07
                // link on both sides.
                cairo_stroke_preserve(cr);
                cairo_set_line_width(cr, link * 0.2);
                setVertical(cr, -link * 0.1, lighten(metal, 0.5), link * 0.1, darken(metal, 0.35));
                cairo_stroke(cr);
            } else {
                cairo_save(cr);
                cairo_scale(cr, 1.0, 0.56);
                circle(cr, 0, 0, link * 0.5);
                // The squash is undone before stroking; otherwise the ring's line would be thinner
                // at top and bottom than at the sides.
                cairo_restore(cr);
                cairo_set_line_width(cr, link * 0.28);
                setColor(cr, ink, 0.9);
                cairo_stroke_preserve(cr);
                cairo_set_line_width(cr, link * 0.15);
                setVertical(cr, -link * 0.3, lighten(metal, 0.55), link * 0.3, darken(metal, 0.4));
                cairo_stroke(cr);
            }
            cairo_restore(cr);
        }
    }
}

void fillGrown(cairo_t* cr, double grow) {
    if (grow > 0) {
        cairo_fill_preserve(cr);
        // A stroke lies half inside and half outside the edge, so twice the growth in width
        // extends the shape by exactly grow.
        cairo_set_line_width(cr, 2 * grow);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void strokeGrown(cairo_t* cr, double width, double grow) {
    // Grows both sides of the line: width 0.2 with grow 0.05 is drawn 0.3 wide.
    cairo_set_line_width(cr, width + 2 * grow);
    cairo_stroke(cr);
}

// Paints from back to front: shadow, ink silhouette, the parts in list order, then gloss. Shapes
// are called several times with different growth, so a part's shape must draw the same form on
// each call.
void paintIcon(cairo_t* cr, const std::vector<IconPart>& parts, double outline) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    auto all = [&](double grow) {
        return [&parts, grow](cairo_t* c) {
            for (const IconPart& part : parts)
                part.shape(c, grow);
        };
    };
    const Rgb ink = hex(0x1b1233);
    blurredShape(cr, 0.07, 0, 0.07, {0, 0, 0}, 0.55, all(outline));
    // The shadow left its own black as the source, so the ink has to be set after it.
    setColor(cr, ink, 0.95);
    all(outline)(cr);
    for (size_t i = 0; i < parts.size(); ++i) {
        // The first part already has its edge from the silhouette. Later parts get a thinner ink
        // edge, 0.045 for an outline of 0.1, which sets them off from the parts beneath.
        if (i > 0) {
            setColor(cr, ink, 0.9);
            parts[i].shape(cr, outline * 0.45);
        }
        setVertical(cr, -0.9, parts[i].top, 0.9, parts[i].bottom);
        parts[i].shape(cr, 0);
    }
    // The gloss covers the ungrown shapes, so the outer ink outline stays dark, and it fades out
    // just below the icon's middle.
    glossOver(cr, -1.0, 0.05, 0.5, all(0));
}

}  // namespace vantor::art
