#pragma once

// Icon silhouettes shared by the small icons and the larger result and mission pictures. Each
// builds its path around the origin (unit box, about +-0.85) and fills or strokes it grown by
// `g` (see paintIcon).

#include <cairo.h>

#include <string_view>
#include <vector>

#include "art/ArtKit.h"

namespace vantor::art {

void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry, double angle = 0);
void footprint(cairo_t* cr, double x, double y, double size, double angle, double g);
void arcArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1, double width,
              double g);
void boltShape(cairo_t* cr, double g);
void hourglassFrame(cairo_t* cr, double g);
void hourglassSand(cairo_t* cr, double g);
void plusBadge(cairo_t* cr, double x, double y, double size, double g);
void chainLink(cairo_t* cr, double x, double y, double angle, double len, double g);
void stoneSlab(cairo_t* cr, double g);
void stoneCrack(cairo_t* cr, double g);
void trophyCup(cairo_t* cr, double g);
void trophyBase(cairo_t* cr, double g);
void gemBody(cairo_t* cr, double g);

// The parts of a catalogue icon by name (empty if unknown), for reuse in larger pictures.
std::vector<IconPart> iconParts(std::string_view name);

}  // namespace vantor::art
