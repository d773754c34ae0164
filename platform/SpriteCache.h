#pragma once
// The painted sprites kept as textures, bounded in bytes: when a frame ends over the bound, the
// textures drawn longest ago go first (never one drawn in the frame that just ended); a texture
// not drawn for a while goes anyway, so the screens left behind do not hold memory. A sprite
// has two kinds of entry: its exact size at rest, and one "look" per rest size that animations
// scale at draw time, painted at the largest step of scale it has been drawn at.

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace vantor {

class SpriteCache {
public:
    struct Key {
        std::string name;
        int width = 0;  // the size at rest, in pixels
        int height = 0;
        bool scaled = false;  // the look animations scale, not the exact-size picture
        // Written out: the browser build's libc++ has no <=> for std::string.
        bool operator<(const Key& o) const {
            return std::tie(name, width, height, scaled) <
                   std::tie(o.name, o.width, o.height, o.scaled);
        }
        bool operator==(const Key& o) const = default;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;  // nullptr: the sprite has no art (remembered, not retried)
        int width = 0;                   // of the texture
        int height = 0;
        float paintedScale = 1;  // texture size / rest size (looks only)
        bool opaque = false;     // every pixel fully covered: drawn without blending
        long lastUsed = 0;
    };
    struct Stats {
        size_t bytes = 0;
        size_t textures = 0;
        size_t limit = 0;
        long evictions = 0;
    };

    // `release` frees a texture the cache lets go of. One not used for `maxAgeFrames` goes, a
    // look for `lookMaxAgeFrames` (animations are short: a look is seldom wanted again soon).
    SpriteCache(size_t byteLimit, long maxAgeFrames, long lookMaxAgeFrames,
                std::function<void(SDL_Texture*)> release);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The entry, marked as used in `frame`; nullptr when not cached.
    Entry* find(const Key& key, long frame);
    // Stores (or replaces) the entry for `key`, marked as used in `frame`.
    Entry& store(const Key& key, Entry entry, long frame);
    // Evicts the entries unused for too long, then the least recently used ones not used in
    // `frame` until the bytes are within the limit; returns how many went.
    int trim(long frame);
    // Evicts the entries not used since `frame`; returns how many went.
    int forgetUnusedSince(long frame);
    void clear();
    Stats stats() const;
    size_t bytes() const { return bytes_; }

private:
    static size_t bytesOf(const Entry& e);
    void release(Entry& e);

    size_t limit_;
    long maxAge_;
    long lookMaxAge_;
    std::function<void(SDL_Texture*)> release_;
    std::map<Key, Entry> entries_;
    size_t bytes_ = 0;
    long evictions_ = 0;
};

}  // namespace vantor
