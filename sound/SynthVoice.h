#pragma once

// Building blocks shared by the music and the sound effects: a deterministic noise source,
// envelopes, band-limited table oscillators, filters, a feedback delay and a small reverb. All of
// it is plain arithmetic on floats so that the same clip name always gives the same samples.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantor::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

double midiToHz(double midi);

// xorshift32: cheap, seedable and identical on every platform (std distributions are not).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t nextU32();
    float white();      // uniform in [-1, 1)
    float uniform01();  // uniform in [0, 1)

private:
    uint32_t state_;
};

// Attack-decay-sustain-release; the note is held for `hold` seconds, then released.
struct Adsr {
    double attack = 0.01;
    double decay = 0.1;
    double sustain = 0.8;
    double release = 0.2;
    double level(double t, double hold) const;
    double length(double hold) const { return hold + release; }
};

enum class Wave { Sine, Triangle, Saw, Square };

// A single-cycle table oscillator. The table is chosen per note so that its highest harmonic stays
// below ~18 kHz, which keeps saws and squares free of audible aliasing.
class TableOsc {
public:
    TableOsc() = default;
    TableOsc(Wave wave, double hz, double phase01 = 0.0);
    void setHz(double hz);
    float next();  // advances one sample

private:
    const float* table_ = nullptr;
    double phase_ = 0.0;  // in table samples
    double step_ = 0.0;
    Wave wave_ = Wave::Sine;
};

// Fast table sine; `cycles` is the phase in turns (1.0 = one full period).
float sineTurns(double cycles);

// One-pole smoothing filter; `cutoffHz` may be changed per sample.
class OnePole {
public:
    void setCutoff(double hz);
    float lowpass(float x);
    float highpass(float x) { return x - lowpass(x); }

private:
    float a_ = 1.0f;
    float z_ = 0.0f;
};

// Topology-preserving state-variable filter (stable under fast cutoff sweeps).
class Svf {
public:
    void set(double cutoffHz, double q);
    struct Out {
        float low, band, high;
    };
    Out process(float x);

private:
    float g_ = 0.1f, k_ = 1.0f, a1_ = 1.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

// Feedback echo with a darkening filter in the loop, like a tape or bucket-brigade delay.
class FeedbackDelay {
public:
    FeedbackDelay(int delaySamples, float feedback, double dampHz);
    float process(float x);  // returns the echoes only

private:
    std::vector<float> line_;
    size_t pos_ = 0;
    float feedback_;
    OnePole damp_;
};

// Schroeder/Freeverb-style mono reverb: eight damped combs in parallel, four allpasses in series.
class Reverb {
public:
    Reverb(float roomSize, float damping);
    float process(float x);       // returns the wet signal only
    double decaySeconds() const;  // time for the tail to fall by 60 dB

private:
    struct Comb {
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0.0f;
    };
    struct Allpass {
        std::vector<float> buf;
        size_t pos = 0;
    };
    Comb combs_[8];
    Allpass allpasses_[4];
    float feedback_;
    float damp_;
};

// Decaying sine partial by rotation of a phasor: two multiplies per sample instead of a sin().
class Partial {
public:
    Partial(double hz, double amplitude, double decayPerSecond, double phase = 0.0);
    float next();

private:
    double re_, im_, cr_, ci_, decay_;
};

// Scale to `targetRms`, then bend peaks above `knee` softly so that nothing exceeds 1. Pointwise,
// so it keeps a looping clip seamless.
void normalizeRms(std::vector<float>& samples, double targetRms, double knee = 0.75);
// Scale so that the largest magnitude is `peak`.
void normalizePeak(std::vector<float>& samples, double peak);
double rms(const std::vector<float>& samples);

}  // namespace vantor::synth
