/*
 * Produces and shapes sound one sample at a time: table oscillators, noise and decaying partials
 * generate a signal, Adsr gives the gain for a moment in time, and the filters, delay and reverb
 * rework a stream of samples. The generators, filters and effects keep their own running state,
 * and each next() or process() call moves that state on by one sample, so an instance serves one
 * signal and is called once per output sample. Oscillators share read-only wave tables built on
 * first use, while sineTurns() reads a separate sine table filled at start-up. The rms and
 * normalize functions work on a whole buffer instead.
 */
#include "sound/SynthVoice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantor::synth {

// Equal temperament around note 69 = 440 Hz: 12 semitones double the frequency, so 57 gives 440 *
// 2^-1 = 220 Hz. Fractional notes work too.
double midiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// The state must not be zero, because shifts and xors would keep it there; the constructor
// replaces a zero seed, and a non-zero state never turns into zero.
uint32_t Noise::nextU32() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Keeps the top 24 bits, which a float holds exactly. The largest result is 1 - 2^-24, so rounding
// cannot produce 1.0.
float Noise::uniform01() {
    return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f);
}

float Noise::white() {
    return uniform01() * 2.0f - 1.0f;
}

// The release starts from the level reached at `hold`, not from `sustain`, so a note let go early
// does not jump. With attack 0.01, release 0.2 and hold 0.005, the level at release is 0.5; at t =
// 0.105, r is 0.5 and the result 0.5 * 0.25 = 0.125.
double Adsr::level(double t, double hold) const {
    if (t < 0.0) return 0.0;
    auto held = [&](double u) {
        // An attack of zero skips this branch for u >= 0, so there is no division by zero; the
        // same holds for decay below.
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return 1.0 - (1.0 - sustain) * (u / decay);
        return sustain;
    };
    if (t < hold) return held(t);
    double atRelease = held(hold);
    double r = (t - hold) / release;
    if (r >= 1.0) return 0.0;
    // Exponential-looking release that still reaches zero exactly.
    return atRelease * (1.0 - r) * (1.0 - r);
}

namespace {

constexpr int kTableSize = 2048;
// Harmonic counts of the band-limited tables, from rich to plain.
constexpr std::array<int, 6> kHarmonicLevels{64, 32, 16, 8, 4, 2};

struct WaveTables {
    // [wave][level] -> kTableSize + 1 samples (the guard sample makes interpolation branch-free).
    std::vector<float> tables[4][kHarmonicLevels.size()];
    WaveTables() {
        // `w` is cast to Wave below and tableFor() indexes with int(wave), so the enum's order and
        // its count of four must match this array.
        for (int w = 0; w < 4; ++w) {
            for (size_t l = 0; l < kHarmonicLevels.size(); ++l) {
                std::vector<float>& t = tables[w][l];
                t.assign(kTableSize + 1, 0.0f);
                // A sine has no overtones, so its six levels hold the same single harmonic.
                int harmonics = w == 0 ? 1 : kHarmonicLevels[l];
                double peak = 0.0;
                std::vector<double> acc(kTableSize, 0.0);
                for (int h = 1; h <= harmonics; ++h) {
                    double amp = 0.0;
                    switch (static_cast<Wave>(w)) {
                        case Wave::Sine:
                            amp = h == 1 ? 1.0 : 0.0;
                            break;
                        case Wave::Saw:
                            amp = 1.0 / h;
                            break;
                        case Wave::Square:
                            amp = (h % 2) ? 1.0 / h : 0.0;
                            break;
                        case Wave::Triangle:
                            // Odd harmonics with alternating sign and a 1/h² fall: h = 1, 3, 5
                            // give 1, -1/9, 1/25.
                            amp = (h % 2) ? ((h / 2) % 2 ? -1.0 : 1.0) / (double(h) * h) : 0.0;
                            break;
                    }
                    if (amp == 0.0) continue;
                    // Lanczos sigma softens the Gibbs ripple at the top of the band.
                    double x = kPi * h / (harmonics + 1);
                    double sigma = h == 1 ? 1.0 : std::sin(x) / x;
                    for (int i = 0; i < kTableSize; ++i)
                        acc[i] += amp * sigma * std::sin(kTwoPi * h * i / kTableSize);
                }
                // Each table is scaled by its own peak, so the samples stay within -1 to 1
                // whatever the harmonic count.
                for (double v : acc)
                    peak = std::max(peak, std::abs(v));
                for (int i = 0; i < kTableSize; ++i)
                    t[i] = static_cast<float>(acc[i] / peak);
                t[kTableSize] = t[0];
            }
        }
    }
};

// Built on the first call and kept until the program ends, which is what lets TableOsc store a
// bare pointer into it.
const WaveTables& waveTables() {
    static const WaveTables tables;
    return tables;
}

// Takes the richest table whose top harmonic stays under 18 kHz. At 440 Hz, 64 harmonics reach
// 28160 Hz and are refused, while 32 reach 14080 Hz and are taken. From 9000 Hz up no level
// passes, and the two-harmonic table is used.
const float* tableFor(Wave wave, double hz) {
    const WaveTables& wt = waveTables();
    for (size_t l = 0; l < kHarmonicLevels.size(); ++l) {
        if (kHarmonicLevels[l] * hz < 18000.0) return wt.tables[int(wave)][l].data();
    }
    return wt.tables[int(wave)][kHarmonicLevels.size() - 1].data();
}

}  // namespace

// `phase01` must lie in [0, 1), because next() reads the table before it wraps the phase.
TableOsc::TableOsc(Wave wave, double hz, double phase01)
    : phase_(phase01 * kTableSize), wave_(wave) {
    setHz(hz);
}

// Leaves the phase alone, so a pitch change in mid-note does not restart the wave. At 440 Hz the
// step is 440 * 2048 / 44100, about 20.4 table samples.
void TableOsc::setHz(double hz) {
    hz = std::clamp(hz, 1.0, 20000.0);
    table_ = tableFor(wave_, hz);
    step_ = hz * kTableSize / kSampleRate;
}

// Needs a table, so a default-constructed oscillator must get a setHz() call first. The phase
// stays in [0, 2048), hence i + 1 reaches at most the guard sample at 2048.
float TableOsc::next() {
    int i = static_cast<int>(phase_);
    float frac = static_cast<float>(phase_ - i);
    float v = table_[i] + (table_[i + 1] - table_[i]) * frac;
    phase_ += step_;
    while (phase_ >= kTableSize)
        phase_ -= kTableSize;
    return v;
}

namespace {

// Built at start-up (2049 sin() calls): the hottest lookup of all then needs no init guard.
const std::array<float, kTableSize + 1> kSine = [] {
    std::array<float, kTableSize + 1> t{};
    // Runs up to and including kTableSize, which fills the guard sample that sineTurns() reads as
    // i + 1.
    for (int i = 0; i <= kTableSize; ++i)
        t[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
    return t;
}();

}  // namespace

// Takes a phase of either sign: -0.25 turns gives p = -512, the mask turns that into index 1536,
// and the result is -1. Static initialisers in other source files must not call this, since kSine
// may not be filled yet.
float sineTurns(double cycles) {
    double p = cycles * kTableSize;
    long whole = static_cast<long>(p);
    if (p < whole) --whole;  // floor for negative phases
    float frac = static_cast<float>(p - whole);
    int i = static_cast<int>(whole & (kTableSize - 1));
    return kSine[i] + (kSine[i + 1] - kSine[i]) * frac;
}

// Turns the cutoff into the share of the distance to the input covered per sample; 1000 Hz gives
// about 0.133. The filter's memory `z_` is untouched.
void OnePole::setCutoff(double hz) {
    hz = std::clamp(hz, 5.0, 20000.0);
    a_ = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kSampleRate));
}

// highpass() calls this as well, so using both on one instance for the same sample would advance
// the state twice.
float OnePole::lowpass(float x) {
    z_ += a_ * (x - z_);
    return z_;
}

// The cutoff is held to 0.45 of the sample rate because tan() grows without bound towards half of
// it. The floor on `q` limits the damping `k_` to 10 and avoids a division by zero.
void Svf::set(double cutoffHz, double q) {
    cutoffHz = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    g_ = static_cast<float>(std::tan(kPi * cutoffHz / kSampleRate));
    k_ = static_cast<float>(1.0 / std::max(q, 0.1));
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

// One solution step gives band (v1) and low (v2); high is what remains, so x = low + k_ * band +
// high. The two ic values carry the integrators to the next sample and must be updated after v1
// and v2 are computed.
Svf::Out Svf::process(float x) {
    float v3 = x - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
}

// The line has at least one slot even for a delay of zero or less, since process() reads
// line_[pos_] unconditionally. A feedback below 1 in magnitude is needed for the echoes to die
// away.
FeedbackDelay::FeedbackDelay(int delaySamples, float feedback, double dampHz)
    : line_(static_cast<size_t>(std::max(delaySamples, 1)), 0.0f), feedback_(feedback) {
    damp_.setCutoff(dampHz);
}

float FeedbackDelay::process(float x) {
    // Reading the slot before overwriting it makes the delay exactly line_.size() samples.
    float out = line_[pos_];
    line_[pos_] = x + feedback_ * damp_.lowpass(out);
    if (++pos_ == line_.size()) pos_ = 0;
    return out;
}

Reverb::Reverb(float roomSize, float damping)
    : feedback_(0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f)),
      damp_(std::clamp(damping, 0.0f, 1.0f)) {
    // Mutually prime lengths (the classic Freeverb tunings) keep the echoes from lining up.
    static constexpr int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllpasses[4] = {556, 441, 341, 225};
    for (int i = 0; i < 8; ++i)
        combs_[i].buf.assign(kCombs[i], 0.0f);
    for (int i = 0; i < 4; ++i)
        allpasses_[i].buf.assign(kAllpasses[i], 0.0f);
}

// The input is scaled down because eight combs are summed. In each comb a one-pole filter darkens
// the signal fed back: `damp_` 0 feeds it back unfiltered, while 1 keeps `store` at zero, so a
// comb echoes just once. The allpasses then run one after another, each taking the previous one's
// output.
float Reverb::process(float x) {
    float in = x * 0.015f;
    float out = 0.0f;
    for (Comb& c : combs_) {
        float* slot = c.buf.data() + c.pos;
        float y = *slot;
        c.store = y * (1.0f - damp_) + c.store * damp_;
        *slot = in + c.store * feedback_;
        if (++c.pos == c.buf.size()) c.pos = 0;
        out += y;
    }
    for (Allpass& a : allpasses_) {
        float* slot = a.buf.data() + a.pos;
        float b = *slot;
        *slot = out + b * 0.5f;
        if (++a.pos == a.buf.size()) a.pos = 0;
        out = b - out;
    }
    return out;
}

double Reverb::decaySeconds() const {
    // Each pass round a comb (about 1370 samples on average) scales the echo by the feedback.
    double passesPerSecond = kSampleRate / 1370.0;
    // 60 dB is a factor of 1000, hence the 3 from log10. A room size of 0.5 gives feedback 0.84,
    // about 32.2 passes per second and roughly 1.23 seconds. Damping is not counted, so high tones
    // fade sooner than this.
    return 3.0 / (-std::log10(feedback_) * passesPerSecond);
}

// The decay is folded into the rotation factors, so each step turns and shrinks the phasor at
// once; after one second the amplitude has dropped by exp(-decayPerSecond).
Partial::Partial(double hz, double amplitude, double decayPerSecond, double phase)
    : re_(amplitude * std::cos(phase)), im_(amplitude * std::sin(phase)) {
    double w = kTwoPi * hz / kSampleRate;
    cr_ = std::cos(w);
    ci_ = std::sin(w);
    decay_ = std::exp(-decayPerSecond / kSampleRate);
    cr_ *= decay_;
    ci_ *= decay_;
}

float Partial::next() {
    float v = static_cast<float>(im_);
    // The new real part waits in `r`, because the line for `im_` still needs the old `re_`.
    double r = re_ * cr_ - im_ * ci_;
    im_ = re_ * ci_ + im_ * cr_;
    re_ = r;
    return v;
}

double rms(const std::vector<float>& samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (float s : samples)
        sum += double(s) * s;
    return std::sqrt(sum / samples.size());
}

// Empty or silent buffers are left as they are. Samples up to `knee` are only scaled; with knee
// 0.75, a scaled 1.25 gives over = 2 and ends near 0.991. Bending lowers the loudest samples, so
// the final RMS can fall a little short of the target. `knee` must be below 1, as 1 - k is a
// divisor.
void normalizeRms(std::vector<float>& samples, double targetRms, double knee) {
    double current = rms(samples);
    if (current <= 0.0) return;
    float gain = static_cast<float>(targetRms / current);
    float k = static_cast<float>(knee);
    for (float& s : samples) {
        float v = s * gain;
        float a = std::abs(v);
        if (a > k) {
            float over = (a - k) / (1.0f - k);
            a = k + (1.0f - k) * std::tanh(over);
            v = v < 0 ? -a : a;
        }
        s = v;
    }
}

void normalizePeak(std::vector<float>& samples, double peak) {
    float maxAbs = 0.0f;
    for (float s : samples)
        maxAbs = std::max(maxAbs, std::abs(s));
    // Silence has no peak to scale by, so an empty or all-zero buffer is returned unchanged.
    if (maxAbs <= 0.0f) return;
    float gain = static_cast<float>(peak / maxAbs);
    for (float& s : samples)
        s *= gain;
}

}  // namespace vantor::synth
