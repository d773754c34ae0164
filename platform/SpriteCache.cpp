/*
 * Holds textures in a map with a running byte total beside it. Whatever drops or replaces an entry
 * goes through the private release(), which hands the texture to the callback and takes its bytes
 * off the total. Lookups and stores stamp an entry with the caller's frame number, and trim() and
 * forgetUnusedSince() choose by that stamp, so frame numbers must not run backwards.
 */
#include "platform/SpriteCache.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vantor {

SpriteCache::SpriteCache(size_t byteLimit, long maxAgeFrames, long lookMaxAgeFrames,
                         std::function<void(SDL_Texture*)> release)
    : limit_(byteLimit),
      maxAge_(maxAgeFrames),
      lookMaxAge_(lookMaxAgeFrames),
      release_(std::move(release)) {}

SpriteCache::~SpriteCache() {
    clear();
}

size_t SpriteCache::bytesOf(const Entry& e) {
    return e.texture ? static_cast<size_t>(e.width) * static_cast<size_t>(e.height) * 4 : 0;
}

void SpriteCache::release(Entry& e) {
    if (e.texture && release_) release_(e.texture);
    // bytesOf() counts 0 for a null texture, so the bytes come off before the pointer is cleared.
    bytes_ -= bytesOf(e);
    e.texture = nullptr;
}

SpriteCache::Entry* SpriteCache::find(const Key& key, long frame) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    it->second.lastUsed = frame;
    return &it->second;
}

SpriteCache::Entry& SpriteCache::store(const Key& key, Entry entry, long frame) {
    entry.lastUsed = frame;
    auto [it, inserted] = entries_.try_emplace(key, entry);
    // try_emplace leaves an existing entry untouched, so its old texture can still be released
    // before being overwritten.
    if (!inserted) {
        release(it->second);
        it->second = entry;
    }
    bytes_ += bytesOf(entry);
    return it->second;
}

int SpriteCache::forgetUnusedSince(long frame) {
    int evicted = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed < frame) {
            release(it->second);
            it = entries_.erase(it);
            ++evicted;
        } else {
            ++it;
        }
    }
    evictions_ += evicted;
    return evicted;
}

int SpriteCache::trim(long frame) {
    int evicted = 0;
    std::vector<std::map<Key, Entry>::iterator> candidates;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With a maximum age of 300 at frame 1000, an entry last used in frame 699 goes and one
        // from 700 stays.
        if (it->second.lastUsed < frame - (it->first.scaled ? lookMaxAge_ : maxAge_)) {
            release(it->second);
            it = entries_.erase(it);
            ++evicted;
            continue;
        }
        if (it->second.lastUsed < frame) candidates.push_back(it);
        ++it;
    }
    if (bytes_ > limit_) {
        std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
            return a->second.lastUsed < b->second.lastUsed;
        });
    } else {
        candidates.clear();
    }
    // Erasing from a std::map keeps the other iterators valid. Entries used in this frame are not
    // candidates, so the total may stay over the limit.
    for (auto it : candidates) {
        if (bytes_ <= limit_) break;
        release(it->second);
        entries_.erase(it);
        ++evicted;
    }
    evictions_ += evicted;
    return evicted;
}

void SpriteCache::clear() {
    for (auto& [key, entry] : entries_)
        release(entry);
    entries_.clear();
}

SpriteCache::Stats SpriteCache::stats() const {
    Stats s;
    s.bytes = bytes_;
    s.limit = limit_;
    s.evictions = evictions_;
    s.textures =
        static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& kv) {
            return kv.second.texture != nullptr;
        }));
    return s;
}

}  // namespace vantor
