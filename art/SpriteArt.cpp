/*
 * Turns a sprite name and a pixel size into a straight-alpha bitmap by running that sprite's Cairo
 * drawing code. The definitions are gathered once, on first use, into a table that stays constant
 * afterwards and that painting and the catalogue share. Painting looks up the name, draws on a
 * temporary surface and converts its pixels.
 */
#include "art/SpriteArt.h"

#include <algorithm>
#include <unordered_map>

#include "art/ArtKit.h"

namespace vantor {

namespace {

struct Registry {
    std::vector<art::SpriteDef> defs;
    std::unordered_map<std::string_view, size_t> byName;
    std::vector<SpriteInfo> catalogue;
};

const Registry& registry() {
    static const Registry reg = [] {
        Registry r;
        art::addRuneSprites(r.defs);
        art::addBackgroundSprites(r.defs);
        art::addInterfaceSprites(r.defs);
        art::addIconSprites(r.defs);
        art::addPictureSprites(r.defs);
        // Indexing waits until all sets are added, because the keys are views that do not own the
        // names. On a duplicate name emplace keeps the first definition, while the catalogue lists
        // both.
        for (size_t i = 0; i < r.defs.size(); ++i) {
            r.byName.emplace(r.defs[i].name, i);
            r.catalogue.push_back({r.defs[i].name, r.defs[i].aspect, r.defs[i].description});
        }
        return r;
    }();
    return reg;
}

// Cairo keeps premultiplied alpha; the renderer wants straight alpha.
void unpremultiply(cairo_surface_t* surface, SpriteBitmap& out) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * out.width;
        for (int x = 0; x < out.width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 0 || a == 255) {
                dst[x] = a == 0 ? 0u : p;
                continue;
            }
            // Rounded division by alpha: a channel of 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. The cap keeps a result above 255 out of the neighbouring channel.
            auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            dst[x] = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) |
                     un(p & 0xff);
        }
    }
}

}  // namespace

SpriteBitmap paintSprite(std::string_view name, int width, int height) {
    const Registry& reg = registry();
    const auto it = reg.byName.find(name);
    if (it == reg.byName.end() || width <= 0 || height <= 0) return {};
    const art::SpriteDef& def = reg.defs[it->second];

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (def.stretch) {
        def.paint(cr, width, height);
    } else {
        // Fit the sprite's natural box, centred, so a wrong aspect never distorts the picture.
        const double aspect = def.aspect;
        // The natural box is 2 * aspect by 2 units around the origin. Aspect 0.5 on 100 x 100
        // pixels gives min(100, 50) = 50, so the picture covers 50 x 100.
        const double scale = std::min(width / (2.0 * aspect), height / 2.0);
        cairo_translate(cr, width / 2.0, height / 2.0);
        cairo_scale(cr, scale, scale);
        def.paint(cr, 2.0 * aspect, 2.0);
    }
    cairo_destroy(cr);

    SpriteBitmap out;
    out.width = width;
    out.height = height;
    // If Cairo failed, the bitmap keeps its size but has no pixels, so empty() is true.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) unpremultiply(surface, out);
    cairo_surface_destroy(surface);
    return out;
}

const std::vector<SpriteInfo>& spriteCatalogue() {
    return registry().catalogue;
}

}  // namespace vantor
