#pragma once

// The game's art: every sprite is painted with vector drawing at the size it is shown, so no image
// files ship and each picture stays crisp at any window size.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// Straight (non-premultiplied) ARGB, one uint32_t per pixel as 0xAARRGGBB, row-major, no padding.
struct SpriteBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool empty() const { return pixels.empty(); }
};

// Paints sprite `name` at exactly width x height pixels. Unknown names give an empty bitmap.
SpriteBitmap paintSprite(std::string_view name, int width, int height);

// Every name paintSprite knows, with its natural aspect ratio (width / height) and a one-line
// description.
struct SpriteInfo {
    std::string name;
    float aspect;
    std::string description;
};
const std::vector<SpriteInfo>& spriteCatalogue();

}  // namespace vantor
