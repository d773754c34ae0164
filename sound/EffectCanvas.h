#pragma once

// A scratch buffer that sound effects are drawn on: pitched tones with glides, filtered noise
// sweeps, crackles, metallic strikes and instrument notes, then a room and a final level.

#include <cstdint>
#include <vector>

#include "sound/SynthInstrument.h"
#include "sound/SynthVoice.h"

namespace vantor::synth {

// A tone gliding exponentially from f0 to f1; it rises over `attack` seconds and then falls to
// silence at the end of `dur` along (1 - u)^curve.
struct Tone {
    double at = 0.0;
    double dur = 0.2;
    double f0 = 440.0;
    double f1 = 440.0;
    Wave wave = Wave::Sine;
    float gain = 0.5f;
    double attack = 0.003;
    double curve = 2.0;
    double cutoff0 = 0.0;  // low-pass at the start (0: open) ...
    double cutoff1 = 0.0;  // ... and at the end (0: same as the start)
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // fraction of the frequency
};

enum class NoiseFilter { Band, Low, High };

// Noise through a state-variable filter whose centre glides from f0 to f1 and may wobble.
struct Hiss {
    double at = 0.0;
    double dur = 0.2;
    double f0 = 1000.0;
    double f1 = 1000.0;
    NoiseFilter filter = NoiseFilter::Band;
    double q = 1.0;
    float gain = 0.5f;
    double attack = 0.003;
    double curve = 2.0;
    double wobbleHz = 0.0;
    double wobbleOctaves = 0.0;
};

class EffectCanvas {
public:
    EffectCanvas(double seconds, uint32_t seed);

    void tone(const Tone& tone);
    void hiss(const Hiss& hiss);
    void note(Instrument instrument, double at, double midi, double hold, float velocity);
    // `count` tiny noise bursts, denser at the start, as in cracking stone or an electric arc.
    void crackle(double at, double dur, int count, float gain, double highpassHz);
    // A struck metal bar: inharmonic partials over `baseHz`, decaying at `decayScale` x normal.
    void metal(double at, double baseHz, float gain, double decayScale);
    void reverb(float room, float mix);
    Noise& noise() { return noise_; }

    // Fades the last `fadeSec` out and scales the peak to `peak`.
    std::vector<float> finish(double peak, double fadeSec = 0.03);

private:
    MixBuffer buffer_;
    Noise noise_;
    uint32_t noteSeed_;
};

}  // namespace vantor::synth
