/*
 * Paints sprites by name and judges the resulting pixels by size, coverage, colour and alpha,
 * without comparing against stored images. Pixels are read as 32-bit values with alpha in the top
 * byte, then red, green and blue.
 */
#include "art/SpriteArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

namespace vantor {
namespace {

// The threshold leaves out nearly transparent pixels, so a faint haze does not count as a painted
// sprite.
int visiblePixels(const SpriteBitmap& b) {
    return static_cast<int>(
        std::count_if(b.pixels.begin(), b.pixels.end(), [](uint32_t p) { return (p >> 24) > 32; }));
}

TEST(SpriteArtTest, EveryCatalogueSpritePaintsAtTheRequestedSize) {
    std::set<std::string> names;
    for (const SpriteInfo& info : spriteCatalogue()) {
        SCOPED_TRACE(info.name);
        EXPECT_TRUE(names.insert(info.name).second) << "duplicate name";
        EXPECT_GT(info.aspect, 0.0f);
        EXPECT_FALSE(info.description.empty());
        // Odd sizes off the natural aspect: stretchable sprites must still fill, fixed ones fit.
        const int h = 37;
        // For an aspect of 1 this gives 40 by 37, and the coverage check below then asks for more
        // than 74 visible pixels. The minimum of 9 keeps very narrow sprites paintable.
        const int w = std::max(9, static_cast<int>(std::lround(h * info.aspect)) + 3);
        const SpriteBitmap b = paintSprite(info.name, w, h);
        ASSERT_EQ(b.width, w);
        ASSERT_EQ(b.height, h);
        ASSERT_EQ(b.pixels.size(), static_cast<size_t>(w) * h);
        EXPECT_GT(visiblePixels(b), w * h / 20);
    }
    for (const char* name : {"rune00", "rune11", "banghae", "bg0", "board", "panel", "button",
                             "bar_back", "icon_pause", "magic8", "logo", "summon6"})
        EXPECT_TRUE(names.count(name)) << name;
}

TEST(SpriteArtTest, RuneLevelsHaveClearlyDifferentColours) {
    std::array<std::array<double, 3>, 12> mean{};
    for (int level = 0; level < 12; ++level) {
        const std::string name = (level < 10 ? "rune0" : "rune") + std::to_string(level);
        const SpriteBitmap b = paintSprite(name, 64, 64);
        double weight = 0;
        // Colours are weighted by alpha, so transparent surroundings do not pull the mean towards
        // black. The shift takes red, green and blue for c = 0, 1 and 2.
        for (uint32_t p : b.pixels) {
            const double a = (p >> 24) / 255.0;
            for (int c = 0; c < 3; ++c)
                mean[level][c] += a * ((p >> (16 - 8 * c)) & 0xff);
            weight += a;
        }
        // Stops before the division below when nothing was painted.
        ASSERT_GT(weight, 0) << name;
        for (double& c : mean[level])
            c /= weight;
    }
    for (int i = 0; i < 12; ++i) {
        // Starting at i + 1 compares each pair once and never a rune with itself.
        for (int j = i + 1; j < 12; ++j) {
            const double d = std::hypot(mean[i][0] - mean[j][0], mean[i][1] - mean[j][1],
                                        mean[i][2] - mean[j][2]);
            EXPECT_GT(d, 25.0) << "rune" << i << " vs rune" << j;
        }
    }
}

TEST(SpriteArtTest, PixelsAreStraightAlpha) {
    // A white disc keeps full white colour in its soft, partly transparent edge.
    const SpriteBitmap b = paintSprite("circle", 32, 32);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.pixels[16 * 32 + 16], 0xFFFFFFFFu);
    EXPECT_EQ(b.pixels[0], 0u);
    int edges = 0;
    for (uint32_t p : b.pixels) {
        const uint32_t a = p >> 24;
        if (a > 0 && a < 255) {
            ++edges;
            // With premultiplied alpha a half-transparent white pixel would hold about 0x808080
            // here instead of full white.
            EXPECT_EQ(p & 0xFFFFFFu, 0xFFFFFFu);
        }
    }
    // Without a partly transparent pixel the check in the loop would never have run and the test
    // would prove nothing.
    EXPECT_GT(edges, 0);
}

TEST(SpriteArtTest, UnknownNameOrEmptySizeGivesEmptyBitmap) {
    EXPECT_TRUE(paintSprite("no_such_sprite", 32, 32).empty());
    EXPECT_TRUE(paintSprite("", 32, 32).empty());
    EXPECT_TRUE(paintSprite("rune00", 0, 32).empty());
}

}  // namespace
}  // namespace vantor
