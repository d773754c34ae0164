#pragma once
// The one random generator of the game. Everything random that affects play goes through it,
// so a seed makes a run repeatable.
//
// The draws are made here from the raw 32-bit outputs of std::mt19937, whose sequence the C++
// standard fixes. The standard distributions are not used: their algorithms are the library's
// own (libstdc++ and libc++ turn the same outputs into different numbers), and one seed has to
// give the same game in the desktop build and in the browser build.

#include <cstdint>
#include <random>

namespace vantor {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
    void seed(uint32_t seed) { engine_.seed(seed); }

    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    // Outputs of the top partial block of 2^32 are drawn again, so every value is equally likely.
    int range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
        const uint64_t limit = (uint64_t{1} << 32) - (uint64_t{1} << 32) % span;
        uint64_t x = next();
        while (x >= limit) x = next();
        return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(x % span));
    }

    // Uniform float in [min, max]: the top 24 bits of one output (the float mantissa's width)
    // as a fraction of the range.
    float range(float min, float max) {
        const float unit = static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
        return min + (max - min) * unit;
    }

    // The raw output, for tests that check the draws against the engine's fixed sequence.
    uint32_t next() { return static_cast<uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

}  // namespace vantor
