// The master limiter: whatever is summed into it, no sample leaves above -1 dBFS; quiet mixes
// pass untouched (only delayed); after a loud moment the level comes back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/MasterLimiter.h"
#include "sound/SoundSynth.h"

namespace vantor {
namespace {

constexpr int kRate = 44100;
const float kCeiling = std::pow(10.0f, -1.0f / 20.0f);

std::vector<float> make(int count, const std::function<float(int)>& at) {
    std::vector<float> s(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        s[static_cast<size_t>(i)] = at(i);
    return s;
}

float peakOf(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

// Runs the limiter in device-sized blocks, as the audio callback does, and flushes its delay.
std::vector<float> limited(std::vector<float> s, MasterLimiter& limiter, int block = 1024) {
    s.resize(s.size() + static_cast<size_t>(limiter.latency()), 0.0f);
    for (size_t at = 0; at < s.size(); at += static_cast<size_t>(block)) {
        int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), s.size() - at));
        limiter.process(s.data() + at, n);
    }
    return s;
}

// What one swipe of merges starts at once, louder than the board plays it, over loud music.
std::vector<float> mergeEffects() {
    std::vector<float> mix(static_cast<size_t>(kRate), 0.0f);
    auto add = [&](const std::string& name, float volume) {
        PcmClip clip = synthesizeClip(name);
        for (size_t i = 0; i < clip.samples.size() && i < mix.size(); ++i)
            mix[i] += volume * clip.samples[i];
    };
    add("sfx_Combine", 0.9f);
    add("sfx_move", 0.7f);
    add("doremi3", 0.8f);
    add("doremi4", 0.8f);
    // A loud music bed under it.
    for (size_t i = 0; i < mix.size(); ++i)
        mix[i] += 0.45f * std::sin(2.0f * 3.14159265f * 110.0f * static_cast<float>(i) / kRate);
    return mix;
}

TEST(MasterLimiter, NoSampleLeavesAboveTheCeiling) {
    struct Case {
        const char* name;
        std::vector<float> signal;
    };
    const Case cases[] = {
        {"a sine at three times full scale",
         make(kRate / 2, [](int i) { return 3.0f * std::sin(0.05f * static_cast<float>(i)); })},
        {"a lone spike after silence",
         make(kRate / 10, [](int i) { return i == 2000 ? -4.0f : 0.0f; })},
        {"a square wave at twice full scale",
         make(kRate / 4, [](int i) { return (i / 50) % 2 ? 2.0f : -2.0f; })},
        {"spikes closer together than the look-ahead",
         make(kRate / 10, [](int i) { return i % 37 == 0 ? 1.5f + 0.01f * (i % 7) : 0.2f; })},
        {"the effects of six merges over the music", mergeEffects()},
    };
    for (const Case& c : cases) {
        MasterLimiter limiter(kRate);
        ASSERT_GT(peakOf(c.signal), 1.0f) << c.name << " should need limiting";
        std::vector<float> out = limited(c.signal, limiter);
        EXPECT_LE(peakOf(out), kCeiling) << c.name;
        // Limited, not silenced: the loudest part still reaches close to the ceiling.
        EXPECT_GT(peakOf(out), 0.8f * kCeiling) << c.name;
    }
}

TEST(MasterLimiter, TurnsTheMixDownSmoothlyRatherThanClippingIt) {
    MasterLimiter limiter(kRate);
    std::vector<float> in = make(kRate / 4, [](int i) {
        return (i > 3000 && i < 6000 ? 3.0f : 0.3f) * std::sin(0.05f * static_cast<float>(i));
    });
    float previous = 1, largestStep = 0, lowest = 1;
    for (float sample : in) {
        limiter.process(&sample, 1);
        largestStep = std::max(largestStep, std::fabs(limiter.gain() - previous));
        lowest = std::min(lowest, limiter.gain());
        previous = limiter.gain();
    }
    EXPECT_LT(lowest, 0.35f);  // it did turn the loud part down ...
    // ... in a ramp over the look-ahead, never in a step a click would be heard in.
    EXPECT_LE(largestStep, 1.0f / static_cast<float>(limiter.latency()) + 1e-4f);
}

TEST(MasterLimiter, AQuietMixPassesUnchangedButDelayed) {
    MasterLimiter limiter(kRate);
    std::vector<float> in =
        make(kRate / 5, [](int i) { return 0.7f * std::sin(0.031f * static_cast<float>(i)); });
    std::vector<float> out = limited(in, limiter, 333);
    int lag = limiter.latency();
    ASSERT_GT(lag, 0);
    for (int i = 0; i < lag; ++i)
        EXPECT_EQ(out[static_cast<size_t>(i)], 0.0f);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_FLOAT_EQ(out[i + static_cast<size_t>(lag)], in[i]) << "sample " << i;
}

TEST(MasterLimiter, TheLevelComesBackAfterALoudMoment) {
    MasterLimiter limiter(kRate);
    // 50 ms at four times full scale, then a quiet tone for half a second.
    std::vector<float> in = make(kRate * 55 / 100, [](int i) {
        float tone = std::sin(0.05f * static_cast<float>(i));
        return i < kRate / 20 ? 4.0f * tone : 0.5f * tone;
    });
    std::vector<float> out = limited(in, limiter);
    EXPECT_LT(limiter.gain(), 1.0f + 1e-6f);
    // Right after the burst the quiet part is still turned down ...
    int lag = limiter.latency();
    size_t justAfter = static_cast<size_t>(kRate / 20 + lag + 50);
    EXPECT_LT(std::fabs(out[justAfter]),
              0.5f * std::fabs(in[justAfter - static_cast<size_t>(lag)]) + 0.01f);
    // ... and by its end it plays at its own level again.
    std::vector<float> tail(out.end() - lag - kRate / 20, out.end() - lag);
    EXPECT_NEAR(peakOf(tail), 0.5f, 0.01f);
}

}  // namespace
}  // namespace vantor
