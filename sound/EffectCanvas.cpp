/*
 * Mixes a sound effect out of layers added to one buffer of fixed length. Each layer is placed by
 * its start time in seconds and may overlap others, reverb() works on what the buffer holds so
 * far, and finish() comes last to fade, scale and return it. hiss(), crackle() and metal() draw
 * from the same noise_, so changing their order changes the result for the same seed.
 */
#include "sound/EffectCanvas.h"

#include <algorithm>
#include <cmath>

namespace vantor::synth {

namespace {

// A straight rise over attack, then a fall shaped by curve. With dur 1, attack 0.2 and curve 2, t
// 0.6 gives u 0.5 and a level of 0.25. An attack of 0 skips the rise and its division.
double envelope(double t, double dur, double attack, double curve) {
    if (t < 0.0 || t >= dur) return 0.0;
    if (t < attack) return t / attack;
    double u = (t - attack) / std::max(dur - attack, 1e-6);
    return std::pow(1.0 - u, curve);
}

// Equal times give equal ratios, as pitch is heard: halfway from 200 to 800 is 400. Both ends must
// be above zero.
double glide(double from, double to, double u) {
    return from * std::pow(to / from, u);
}

}  // namespace

EffectCanvas::EffectCanvas(double seconds, uint32_t seed)
    : buffer_(static_cast<size_t>(std::lround(seconds * kSampleRate)), false),
      noise_(seed),
      noteSeed_(seed ^ 0xA5A5A5A5u) {}

void EffectCanvas::tone(const Tone& tone) {
    TableOsc osc(tone.wave, tone.f0);
    OnePole lp1, lp2;
    long start = std::lround(tone.at * kSampleRate);
    long count = std::lround(tone.dur * kSampleRate);
    for (long i = 0; i < count; ++i) {
        double t = double(i) / kSampleRate;
        double u = t / tone.dur;
        double hz = glide(tone.f0, tone.f1, u);
        if (tone.vibratoDepth > 0.0) hz *= 1.0 + tone.vibratoDepth * sineTurns(t * tone.vibratoHz);
        osc.setHz(hz);
        float v = osc.next();
        if (tone.cutoff0 > 0.0) {
            // Without cutoff1 both ends are cutoff0, so the filter stands still.
            double cutoff =
                glide(tone.cutoff0, tone.cutoff1 > 0.0 ? tone.cutoff1 : tone.cutoff0, u);
            lp1.setCutoff(cutoff);
            lp2.setCutoff(cutoff);
            v = lp2.lowpass(lp1.lowpass(v));
        }
        buffer_.add(start + i,
                    v * tone.gain * float(envelope(t, tone.dur, tone.attack, tone.curve)));
    }
}

void EffectCanvas::hiss(const Hiss& hiss) {
    Svf filter;
    long start = std::lround(hiss.at * kSampleRate);
    long count = std::lround(hiss.dur * kSampleRate);
    for (long i = 0; i < count; ++i) {
        double t = double(i) / kSampleRate;
        double hz = glide(hiss.f0, hiss.f1, t / hiss.dur);
        if (hiss.wobbleOctaves > 0.0)
            hz *= std::exp2(hiss.wobbleOctaves * sineTurns(t * hiss.wobbleHz));
        // The filter coefficients are recomputed every 16 samples: smooth enough, much cheaper.
        if (i % 16 == 0) filter.set(hz, hiss.q);
        Svf::Out o = filter.process(noise_.white());
        float v = hiss.filter == NoiseFilter::Band  ? o.band
                  : hiss.filter == NoiseFilter::Low ? o.low
                                                    : o.high;
        buffer_.add(start + i,
                    v * hiss.gain * float(envelope(t, hiss.dur, hiss.attack, hiss.curve)));
    }
}

void EffectCanvas::note(Instrument instrument, double at, double midi, double hold,
                        float velocity) {
    Note n;
    n.startSec = at;
    n.holdSec = hold;
    n.hz = midiToHz(midi);
    n.velocity = velocity;
    // Each note takes the next seed, so repeats of one pitch get different ones.
    playNote(instrument, n, buffer_, noteSeed_++);
}

void EffectCanvas::crackle(double at, double dur, int count, float gain, double highpassHz) {
    for (int k = 0; k < count; ++k) {
        double u = noise_.uniform01();
        // Squaring u crowds the grains toward the start: with dur 2, a u of 0.5 lands 0.5 s in,
        // where 1 - u * u is 0.75.
        double when = at + dur * u * u;
        double length = 0.002 + 0.005 * noise_.uniform01();
        float amp = gain * float((1.0 - u * u) * (0.4 + 0.6 * noise_.uniform01()));
        OnePole hp;
        hp.setCutoff(highpassHz);
        long start = std::lround(when * kSampleRate);
        long n = std::lround(length * kSampleRate);
        for (long i = 0; i < n; ++i) {
            float shape = 1.0f - float(i) / float(n);
            buffer_.add(start + i, hp.highpass(noise_.white()) * amp * shape * shape);
        }
    }
}

void EffectCanvas::metal(double at, double baseHz, float gain, double decayScale) {
    // Modes of a free bar and a plate, mixed: clearly inharmonic, so it reads as metal.
    static constexpr double kRatio[6] = {1.0, 2.76, 5.40, 8.93, 11.34, 13.1};
    static constexpr double kAmp[6] = {1.0, 0.75, 0.5, 0.32, 0.22, 0.15};
    static constexpr double kDecay[6] = {3.5, 5.0, 7.5, 11.0, 15.0, 19.0};
    long start = std::lround(at * kSampleRate);
    for (int p = 0; p < 6; ++p) {
        double hz = baseHz * kRatio[p];
        // The ratios rise, so the later ones are too high as well. A baseHz of 2000 keeps three,
        // 2000, 5520 and 10800, as the next is 17860.
        if (hz > 16000.0) break;
        double decay = kDecay[p] * decayScale;
        Partial partial(hz, kAmp[p], decay, noise_.uniform01() * kTwoPi);
        long n = std::lround(std::min(6.0 / decay, 3.0) * kSampleRate);
        for (long i = 0; i < n; ++i) {
            // A 40-sample rise and a 200-sample fall keep the cut ends from clicking.
            float attack = i < 40 ? float(i) / 40.0f : 1.0f;
            float fade = i > n - 200 ? float(n - i) / 200.0f : 1.0f;
            buffer_.add(start + i, partial.next() * gain * 0.35f * attack * fade);
        }
    }
}

// Adds the reverb to the dry sound within the existing length, so a tail past the end is cut and
// layers added later stay dry.
void EffectCanvas::reverb(float room, float mix) {
    Reverb rev(room, 0.45f);
    for (float& s : buffer_.samples())
        s += mix * rev.process(s);
}

std::vector<float> EffectCanvas::finish(double peak, double fadeSec) {
    std::vector<float>& s = buffer_.samples();
    // Capped so a fade longer than the sound can't index before its start.
    size_t fade = std::min(s.size(), static_cast<size_t>(fadeSec * kSampleRate));
    for (size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= float(i) / float(fade);
    // Scaled after the fade, so the peak is measured on what is returned.
    normalizePeak(s, peak);
    return s;
}

}  // namespace vantor::synth
