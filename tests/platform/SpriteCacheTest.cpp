/*
 * Checks the bookkeeping of SpriteCache: the bytes it counts, which picture leaves first, and that
 * a texture that leaves is passed to the release callback. Pictures are stored and found under a
 * frame number, and trim compares those numbers with the current frame. The textures are plain
 * numbers, so no renderer is needed.
 */
#include "platform/SpriteCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vantor {
namespace {

// Stand-in textures: numbered handles that are never dereferenced.
SDL_Texture* handle(uintptr_t n) {
    return reinterpret_cast<SDL_Texture*>(n);
}

SpriteCache::Entry picture(uintptr_t n, int side) {
    SpriteCache::Entry e;
    e.texture = handle(n);
    e.width = side;
    e.height = side;
    return e;
}

// The last field, false here, puts a picture under the first of the two age limits; true puts it
// under the second.
SpriteCache::Key key(const char* name, int side) {
    return {name, side, side, false};
}

// More frames than the tests using it ever count, so there the byte bound alone evicts.
constexpr long kLongAge = 1000;

TEST(SpriteCache, CountsBytesAndEvictsWhatWasDrawnLongestAgo) {
    std::vector<SDL_Texture*> released;
    // Room for three 32 x 32 pictures (4 KiB each).
    SpriteCache cache(3 * 32 * 32 * 4, kLongAge, kLongAge,
                      [&](SDL_Texture* t) { released.push_back(t); });
    cache.store(key("a", 32), picture(1, 32), 1);
    cache.store(key("b", 32), picture(2, 32), 2);
    cache.store(key("c", 32), picture(3, 32), 3);
    EXPECT_EQ(cache.trim(3), 0);
    ASSERT_NE(cache.find(key("a", 32), 4), nullptr);  // "a" drawn again: now "b" is oldest
    cache.store(key("d", 32), picture(4, 32), 4);
    // Storing does not evict: four pictures of 4096 bytes stay, one over the bound, until trim is
    // called.
    EXPECT_EQ(cache.stats().bytes, 4u * 32 * 32 * 4);
    EXPECT_EQ(cache.trim(4), 1);
    EXPECT_EQ(released, std::vector<SDL_Texture*>{handle(2)});
    EXPECT_EQ(cache.find(key("b", 32), 5), nullptr);
    EXPECT_EQ(cache.stats().bytes, 3u * 32 * 32 * 4);
    EXPECT_EQ(cache.stats().textures, 3u);
    EXPECT_EQ(cache.stats().evictions, 1);
}

TEST(SpriteCache, NeverEvictsWhatTheCurrentFrameDrew) {
    std::vector<SDL_Texture*> released;
    SpriteCache cache(32 * 32 * 4, kLongAge, kLongAge,
                      [&](SDL_Texture* t) { released.push_back(t); });
    cache.store(key("a", 32), picture(1, 32), 7);
    cache.store(key("b", 32), picture(2, 32), 7);
    EXPECT_EQ(cache.trim(7), 0);  // over the bound, but both are on screen
    EXPECT_TRUE(released.empty());
    // Both were drawn in frame 7, so which of them leaves is left open and just the count and
    // bytes are checked.
    EXPECT_EQ(cache.trim(8), 1);  // the next frame: down to the bound again
    EXPECT_EQ(cache.stats().bytes, 32u * 32 * 4);
}

TEST(SpriteCache, LetsGoOfWhatWasNotDrawnForLongEvenUnderTheBound) {
    std::vector<SDL_Texture*> released;
    // Pictures may go undrawn for 250 frames, those with a true key flag for 50. The bound of 1
    // MiB is far from reached, so age alone decides.
    SpriteCache cache(1 << 20, 250, 50, [&](SDL_Texture* t) { released.push_back(t); });
    cache.store(key("menu", 32), picture(1, 32), 1);
    cache.store(key("board", 32), picture(2, 32), 1);
    cache.store({"rune", 32, 32, true}, picture(3, 48), 1);
    // A find counts as a draw. At frame 252 "board" is 52 frames old and stays, while "menu", last
    // drawn in frame 1, is 251 and goes.
    cache.find(key("board", 32), 200);
    EXPECT_EQ(cache.trim(51), 0);  // 50 frames old: the look is still kept
    // 52 - 1 = 51 is the first age past the limit of 50.
    EXPECT_EQ(cache.trim(52), 1);
    EXPECT_EQ(cache.trim(251), 0);  // 250 frames old: still kept
    EXPECT_EQ(cache.trim(252), 1);
    EXPECT_EQ(released, (std::vector<SDL_Texture*>{handle(3), handle(1)}));
    EXPECT_NE(cache.find(key("board", 32), 252), nullptr);
}

TEST(SpriteCache, ReplacingAnEntryReleasesTheOldTexture) {
    std::vector<SDL_Texture*> released;
    SpriteCache cache(1 << 20, kLongAge, kLongAge, [&](SDL_Texture* t) { released.push_back(t); });
    SpriteCache::Key look{"rune", 96, 96, true};
    cache.store(look, picture(1, 96), 1);
    // Bytes follow the size of the stored picture and not that of the key: 120 * 120 * 4 = 57600,
    // though the key says 96.
    cache.store(look, picture(2, 120), 2);  // painted again, larger
    EXPECT_EQ(released, std::vector<SDL_Texture*>{handle(1)});
    EXPECT_EQ(cache.stats().bytes, 120u * 120 * 4);
    cache.clear();
    // Clearing hands the remaining texture to the callback too, or it would leak.
    EXPECT_EQ(released.size(), 2u);
    EXPECT_EQ(cache.stats().bytes, 0u);
}

}  // namespace
}  // namespace vantor
