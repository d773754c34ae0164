#pragma once
// The one random generator of the game. Everything random that affects play goes through it,
// so a seed makes a run repeatable.

#include <cstdint>
#include <random>

namespace vantor {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
    void seed(uint32_t seed) { engine_.seed(seed); }
    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    int range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        std::uniform_int_distribution<int> pick(min, maxExclusive - 1);
        return pick(engine_);
    }
    // Uniform float in [min, max].
    float range(float min, float max) {
        std::uniform_real_distribution<float> pick(min, max);
        return pick(engine_);
    }

private:
    std::mt19937 engine_;
};

}  // namespace vantor
