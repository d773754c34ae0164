/*
 * Synthesises single notes and adds them to whatever the buffer already holds. playNote makes a
 * fresh noise source and picks one voice; the voice sets up oscillators and filters as locals,
 * decides how long the note rings and passes emit a lambda that returns one sample. emit handles
 * position, wrapping and velocity, so a voice deals only with time since its own start. The
 * lambdas carry phase and filter state from call to call, so they must run once per sample in
 * rising order. Sustained voices get their length from the envelope and hold time, while bells,
 * mallets and drums use a fixed length.
 */
#include "sound/SynthInstrument.h"

#include <algorithm>
#include <cmath>

#include "sound/SynthVoice.h"

namespace vantor::synth {

namespace {

// Calls `sample(i, t)` for every sample i (at time t) of a note `lengthSec` long and mixes the
// result at the note's start, scaled by its velocity. Filters whose cutoff moves are updated
// every kControlRate samples: inaudible, and it saves a tan() or exp() per sample.
constexpr long kControlMask = 15;

// Samples are added without clamping, so overlapping notes sum and levels have to be tamed
// elsewhere. In a wrapping buffer of 100 samples, a 20-sample note at 90 fills 90 to 99 and then 0
// to 9; a note longer than the buffer keeps going round and adds onto itself.
template <class F>
void emit(MixBuffer& out, const Note& note, double lengthSec, F&& sample) {
    std::vector<float>& s = out.samples();
    long n = static_cast<long>(s.size());
    if (n == 0) return;
    long pos = std::lround(note.startSec * kSampleRate);
    long count = std::lround(lengthSec * kSampleRate);
    if (out.wraps()) {
        pos %= n;
        // The % operator keeps the sign of its left side, so a start of -3 in 100 samples stays -3
        // until this makes it 97.
        if (pos < 0) pos += n;
    }
    constexpr double dt = 1.0 / kSampleRate;
    for (long i = 0; i < count; ++i, ++pos) {
        if (pos >= n) {
            if (!out.wraps()) break;
            pos -= n;
        }
        // The lambda runs even while pos is still negative in a non-wrapping buffer. The unheard
        // part is dropped, but oscillators and envelopes reach sample 0 in the right state. Time
        // comes from i * dt instead of a running sum, so rounding errors do not build up.
        float v = note.velocity * sample(i, i * dt);
        if (pos >= 0) s[static_cast<size_t>(pos)] += v;
    }
}

// A short fade at the very end of a note so that no voice stops on a non-zero sample.
double tailFade(double t, double length, double fade = 0.01) {
    // With a 0.5 s note and the default fade, t = 0.495 leaves 0.005 s and gives a gain of 0.5.
    // Earlier than the last 0.01 s the gain is 1.
    double left = length - t;
    return left < fade ? std::max(0.0, left / fade) : 1.0;
}

void warmPad(const Note& n, MixBuffer& out) {
    Adsr env{0.6, 0.9, 0.75, 1.3};
    // The outer saws sit about 7 cents either side of the middle one, so at 220 Hz they beat
    // against it a little under once a second. Different start phases keep the three from
    // beginning in step.
    TableOsc a(Wave::Saw, n.hz * 0.9962, 0.0), b(Wave::Saw, n.hz, 0.33),
        c(Wave::Saw, n.hz * 1.0041, 0.71), sub(Wave::Sine, n.hz * 0.5);
    OnePole f1, f2;
    // The cutoff rises with pitch so high notes are not dulled, up to a cap reached near 864 Hz; a
    // 220 Hz note gets 1184 Hz. It stays fixed for the note, so it is set once outside the loop.
    double cutoff = std::min(700.0 + 2.2 * n.hz, 2600.0);
    f1.setCutoff(cutoff);
    f2.setCutoff(cutoff);
    double len = env.length(n.holdSec);
    emit(out, n, len, [&](long, double t) {
        float raw = (a.next() + b.next() + c.next()) * 0.28f + sub.next() * 0.25f;
        return 0.5f * f2.lowpass(f1.lowpass(raw)) * float(env.level(t, n.holdSec));
    });
}

void airyPad(const Note& n, MixBuffer& out, Noise& noise) {
    Adsr env{1.4, 1.0, 0.8, 2.2};
    TableOsc a(Wave::Triangle, n.hz * 0.997), b(Wave::Triangle, n.hz * 1.003, 0.5),
        oct(Wave::Sine, n.hz * 2.001, 0.25);
    Svf breath;
    breath.set(n.hz * 3.0, 3.0);
    double len = env.length(n.holdSec);
    emit(out, n, len, [&](long, double t) {
        // Swings between 0.5 and 1.0 about every 4.3 s. Adding a little of the pitch to the phase
        // makes the notes of a chord shimmer at different moments.
        float shimmer = 0.75f + 0.25f * sineTurns(t * 0.23 + n.hz * 0.001);
        float v = (a.next() + b.next()) * 0.32f + oct.next() * 0.12f * shimmer;
        v += breath.process(noise.white()).band * 0.10f;
        return 0.5f * v * float(env.level(t, n.holdSec));
    });
}

void darkPad(const Note& n, MixBuffer& out) {
    Adsr env{0.9, 1.2, 0.8, 1.6};
    TableOsc a(Wave::Saw, n.hz * 0.995), b(Wave::Saw, n.hz * 1.005, 0.4),
        sub(Wave::Sine, n.hz * 0.5);
    OnePole f1, f2;
    double len = env.length(n.holdSec);
    emit(out, n, len, [&](long i, double t) {
        // A slow breathing of the filter keeps a long dark chord alive.
        if ((i & kControlMask) == 0) {
            // Moves between 220 and 540 Hz over about 6.7 s. The mask test is true at i = 0, so
            // both filters have a cutoff before their first sample.
            double cutoff = 380.0 + 160.0 * sineTurns(t * 0.15);
            f1.setCutoff(cutoff);
            f2.setCutoff(cutoff);
        }
        float raw = (a.next() + b.next()) * 0.4f + sub.next() * 0.35f;
        return 0.6f * f2.lowpass(f1.lowpass(raw)) * float(env.level(t, n.holdSec));
    });
}

void pluck(const Note& n, MixBuffer& out) {
    Partial parts[8] = {
        {n.hz * 1, 1.0, 3.0},    {n.hz * 2, 0.45, 4.5},  {n.hz * 3, 0.28, 6.5},
        {n.hz * 4, 0.16, 8.5},   {n.hz * 5, 0.10, 11.0}, {n.hz * 6, 0.06, 14.0},
        {n.hz * 7, 0.035, 17.0}, {n.hz * 8, 0.02, 20.0},
    };
    int count = 8;
    // Drops harmonics above 16 kHz, which could otherwise fold back as false tones. A 3000 Hz note
    // keeps five, the highest at 15000 Hz; the fundamental is kept whatever the pitch.
    while (count > 1 && n.hz * count > 16000.0)
        --count;
    // Leaves 0.25 s after release for the damping below, which has fallen to about 3% by then.
    // Holds of 1.8 s or more hit the cap, so the string rings out undamped.
    double len = std::min(n.holdSec + 0.25, 1.8);
    emit(out, n, len, [&](long, double t) {
        float v = 0.0f;
        for (int p = 0; p < count; ++p)
            v += parts[p].next();
        double attack = std::min(1.0, t / 0.003);
        double damp = t > n.holdSec ? std::exp(-(t - n.holdSec) * 14.0) : 1.0;
        return 0.32f * v * float(attack * damp * tailFade(t, len));
    });
}

void bell(const Note& n, MixBuffer& out) {
    double len = 2.2;
    double cPhase = 0.0, mPhase = 0.0;
    double cStep = n.hz / kSampleRate, mStep = n.hz * 3.5 / kSampleRate;
    // Fewer sidebands on high notes keep the spectrum below the Nyquist limit.
    double brightness = std::min(1.0, 900.0 / n.hz);
    emit(out, n, len, [&](long, double t) {
        double index = brightness * (0.35 + 2.2 * std::exp(-t * 5.0));
        float m = sineTurns(mPhase);
        // The index is in radians while sineTurns counts whole turns, hence the division by
        // kTwoPi. The modulator runs at 3.5 times the carrier, and that non-integer ratio gives
        // the clangorous overtones.
        float v = sineTurns(cPhase + index * m / kTwoPi);
        cPhase += cStep;
        mPhase += mStep;
        double amp = std::min(1.0, t / 0.002) * std::exp(-t * 2.4);
        return 0.42f * v * float(amp * tailFade(t, len, 0.05));
    });
}

void glass(const Note& n, MixBuffer& out) {
    static constexpr double kRatio[5] = {1.0, 2.32, 4.25, 6.63, 9.38};
    static constexpr double kAmp[5] = {1.0, 0.45, 0.22, 0.1, 0.05};
    static constexpr double kDecay[5] = {1.1, 1.7, 2.6, 3.8, 5.5};
    Partial parts[5] = {
        {n.hz * kRatio[0], kAmp[0], kDecay[0]}, {n.hz * kRatio[1], kAmp[1], kDecay[1]},
        {n.hz * kRatio[2], kAmp[2], kDecay[2]}, {n.hz * kRatio[3], kAmp[3], kDecay[3]},
        {n.hz * kRatio[4], kAmp[4], kDecay[4]},
    };
    int count = 5;
    // Tests the real ratio of the top partial, since these are not whole multiples. At 2000 Hz the
    // fifth would lie at 18760 Hz and goes; the fourth, at 13260 Hz, stays.
    while (count > 1 && n.hz * kRatio[count - 1] > 16000.0)
        --count;
    double len = 2.6;
    emit(out, n, len, [&](long, double t) {
        float v = 0.0f;
        for (int p = 0; p < count; ++p)
            v += parts[p].next();
        double attack = std::min(1.0, t / 0.006);
        return 0.38f * v * float(attack * tailFade(t, len, 0.05));
    });
}

void marimba(const Note& n, MixBuffer& out, Noise& noise) {
    Partial fundamental(n.hz, 1.0, 5.5), second(n.hz * 3.93, 0.3, 16.0),
        third(n.hz * 9.2, 0.08, 38.0);
    // False from about 1740 Hz upwards. The third partial is still advanced then, only left out of
    // the mix.
    bool highOk = n.hz * 9.2 < 16000.0;
    OnePole clickFilter;
    clickFilter.setCutoff(3000.0);
    double len = 0.9;
    emit(out, n, len, [&](long, double t) {
        float v = fundamental.next() + second.next();
        float h = third.next();
        if (highOk) v += h;
        // The mallet click is filtered noise that fades out over the first 4 ms; after that no
        // more noise is drawn.
        if (t < 0.004) v += clickFilter.lowpass(noise.white()) * 0.6f * float(1.0 - t / 0.004);
        double attack = std::min(1.0, t / 0.0015);
        return 0.5f * v * float(attack * tailFade(t, len, 0.05));
    });
}

void flute(const Note& n, MixBuffer& out, Noise& noise) {
    Adsr env{0.08, 0.25, 0.82, 0.2};
    Svf breath;
    breath.set(n.hz * 2.0, 2.5);
    double phase = 0.0;
    double len = env.length(n.holdSec);
    emit(out, n, len, [&](long, double t) {
        // Vibrato waits 0.25 s and reaches full depth, about 8 cents, at 0.65 s, so short notes
        // stay straight.
        double depth = 0.0045 * std::clamp((t - 0.25) / 0.4, 0.0, 1.0);
        double hz = n.hz * (1.0 + depth * sineTurns(t * 5.1));
        // Summing small phase steps keeps the wave continuous while the pitch moves; computing hz
        // * t would make it jump. The overtones below use multiples of this phase and so follow
        // the vibrato.
        phase += hz / kSampleRate;
        float v = sineTurns(phase) + 0.2f * sineTurns(phase * 2.0) + 0.06f * sineTurns(phase * 3.0);
        double e = env.level(t, n.holdSec);
        // Extra breath at the onset: the noise gain falls from 0.45 to its steady 0.10 within 80
        // ms.
        float chiff = t < 0.08 ? float(1.0 - t / 0.08) : 0.0f;
        v += breath.process(noise.white()).band * (0.10f + 0.35f * chiff);
        return 0.42f * v * float(e);
    });
}

void reed(const Note& n, MixBuffer& out) {
    Adsr env{0.05, 0.2, 0.8, 0.18};
    TableOsc saw(Wave::Saw, n.hz), sq(Wave::Square, n.hz, 0.25);
    Svf body, nasal;
    body.set(std::min(n.hz * 4.0, 3200.0), 0.8);
    // This resonance stays at 1300 Hz whatever the note, like the fixed resonance of an
    // instrument's body, while the filter above it follows the pitch.
    nasal.set(1300.0, 3.0);
    double len = env.length(n.holdSec);
    emit(out, n, len, [&](long i, double t) {
        double depth = 0.006 * std::clamp((t - 0.2) / 0.3, 0.0, 1.0);
        double hz = n.hz * (1.0 + depth * sineTurns(t * 5.6));
        if ((i & kControlMask) == 0) {
            saw.setHz(hz);
            sq.setHz(hz);
        }
        float raw = saw.next() * 0.5f + sq.next() * 0.4f;
        float low = body.process(raw).low;
        float v = low + 0.6f * nasal.process(low).band;
        return 0.3f * v * float(env.level(t, n.holdSec));
    });
}

void horn(const Note& n, MixBuffer& out) {
    Adsr env{0.18, 0.35, 0.8, 0.45};
    TableOsc a(Wave::Saw, n.hz), b(Wave::Saw, n.hz * 1.003, 0.5);
    OnePole f1, f2;
    double len = env.length(n.holdSec);
    emit(out, n, len, [&](long i, double t) {
        double e = env.level(t, n.holdSec);
        if ((i & kControlMask) == 0) {
            // The envelope drives brightness as well as loudness: a 220 Hz note opens from 264 Hz
            // towards 770 Hz in the attack and closes again on release.
            f1.setCutoff(n.hz * (1.2 + 2.3 * e));
            f2.setCutoff(n.hz * (1.2 + 2.3 * e));
        }
        float v = f2.lowpass(f1.lowpass((a.next() + b.next()) * 0.5f));
        return 0.6f * v * float(e);
    });
}

void softBass(const Note& n, MixBuffer& out) {
    Adsr env{0.012, 0.35, 0.7, 0.12};
    double phase = 0.0;
    double len = env.length(n.holdSec);
    emit(out, n, len, [&](long, double t) {
        // One phase drives all three sines, so the harmonics stay locked and the tone does not
        // beat.
        phase += n.hz / kSampleRate;
        float v =
            sineTurns(phase) + 0.28f * sineTurns(phase * 2.0) + 0.08f * sineTurns(phase * 3.0);
        return 0.55f * v * float(env.level(t, n.holdSec));
    });
}

void pulseBass(const Note& n, MixBuffer& out) {
    Adsr env{0.003, 0.18, 0.55, 0.05};
    TableOsc a(Wave::Saw, n.hz), b(Wave::Square, n.hz * 0.5);
    Svf filter;
    double len = env.length(n.holdSec);
    emit(out, n, len, [&](long i, double t) {
        // Each note sweeps the filter from 1580 Hz down towards 180 Hz, passing about 260 Hz after
        // 0.18 s, which gives the line its bite.
        if ((i & kControlMask) == 0) filter.set(180.0 + 1400.0 * std::exp(-t * 16.0), 2.2);
        float v = filter.process(a.next() * 0.6f + b.next() * 0.3f).low;
        return 0.6f * v * float(env.level(t, n.holdSec));
    });
}

void synthArp(const Note& n, MixBuffer& out) {
    Adsr env{0.002, 0.12, 0.3, 0.08};
    TableOsc sq(Wave::Square, n.hz);
    Svf filter;
    double len = env.length(n.holdSec);
    emit(out, n, len, [&](long i, double t) {
        // Falls from 3300 Hz towards 700 Hz, more slowly than in pulseBass, so the low sustain
        // level also sounds duller than the attack.
        if ((i & kControlMask) == 0) filter.set(700.0 + 2600.0 * std::exp(-t * 12.0), 1.4);
        return 0.3f * filter.process(sq.next()).low * float(env.level(t, n.holdSec));
    });
}

// Drums ignore the note's pitch unless noted; velocity still scales them.

void kick(const Note& n, MixBuffer& out, bool soft) {
    double phase = 0.0;
    double len = soft ? 0.6 : 0.42;
    emit(out, n, len, [&](long, double t) {
        // The falling pitch makes the thump: 87 down to 42 Hz when soft, 146 down to 46 Hz and
        // faster otherwise.
        double hz = soft ? 42.0 + 45.0 * std::exp(-t * 22.0) : 46.0 + 100.0 * std::exp(-t * 32.0);
        phase += hz / kSampleRate;
        double amp = std::exp(-t * (soft ? 5.5 : 7.5)) * std::min(1.0, t / 0.001);
        return float(0.9 * sineTurns(phase) * amp * tailFade(t, len, 0.03));
    });
}

void snare(const Note& n, MixBuffer& out, Noise& noise) {
    double phase = 0.0;
    OnePole hp, lp;
    hp.setCutoff(1200.0);
    lp.setCutoff(7000.0);
    double len = 0.28;
    emit(out, n, len, [&](long, double t) {
        phase += 185.0 / kSampleRate;
        float tone = sineTurns(phase) * float(std::exp(-t * 22.0)) * 0.5f;
        // The two filters leave noise between roughly 1.2 and 7 kHz. It decays more slowly than
        // the tone, so after 0.1 s the rattle envelope is at 22% and the tone's at 11%.
        float rattle = lp.lowpass(hp.highpass(noise.white())) * float(std::exp(-t * 15.0));
        return 0.6f * (tone + rattle) * float(tailFade(t, len, 0.02));
    });
}

void hat(const Note& n, MixBuffer& out, Noise& noise) {
    OnePole hp1, hp2;
    hp1.setCutoff(7000.0);
    hp2.setCutoff(7000.0);
    double len = 0.09;
    emit(out, n, len, [&](long, double t) {
        // Two high-pass stages in series cut the lows more steeply than one could.
        float v = hp2.highpass(hp1.highpass(noise.white()));
        return 0.5f * v * float(std::exp(-t * 48.0) * tailFade(t, len, 0.01));
    });
}

void shaker(const Note& n, MixBuffer& out, Noise& noise) {
    Svf band;
    band.set(6000.0, 1.2);
    double len = 0.13;
    emit(out, n, len, [&](long, double t) {
        // The 12 ms rise overlaps the decay, so the peak is about 0.71 and gives a soft swish
        // instead of a click.
        double amp = std::min(1.0, t / 0.012) * std::exp(-t * 28.0);
        return 0.5f * band.process(noise.white()).band * float(amp * tailFade(t, len, 0.01));
    });
}

void frameDrum(const Note& n, MixBuffer& out, Noise& noise) {
    double phase = 0.0;
    OnePole lp;
    lp.setCutoff(1400.0);
    double len = 0.5;
    emit(out, n, len, [&](long, double t) {
        // The pitch drops from 102 to 72 Hz, and the slap below dies long before the body does.
        phase += (72.0 + 30.0 * std::exp(-t * 25.0)) / kSampleRate;
        float body = sineTurns(phase) * float(std::exp(-t * 8.0));
        float slap = lp.lowpass(noise.white()) * float(std::exp(-t * 35.0)) * 0.5f;
        return 0.7f * (body + slap) * float(tailFade(t, len, 0.03));
    });
}

void rim(const Note& n, MixBuffer& out) {
    // Three fixed, unrelated pitches with fast decay sound like struck wood; no noise is used, so
    // the seed has no effect.
    Partial a(1750.0, 1.0, 55.0), b(2650.0, 0.6, 70.0), c(620.0, 0.4, 40.0);
    double len = 0.09;
    emit(out, n, len, [&](long, double t) {
        return 0.5f * (a.next() + b.next() + c.next()) * float(tailFade(t, len, 0.01));
    });
}

}  // namespace

// The noise source is new for each call, so a note sounds the same whatever was played before it.
void playNote(Instrument instrument, const Note& note, MixBuffer& out, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, and the large odd multiplier spreads neighbouring
    // seeds such as 1 and 2 far apart.
    Noise noise(seed * 2654435761u + 12345u);
    // A new Instrument value needs its own case here; without one the note would add nothing to
    // the buffer.
    switch (instrument) {
        case Instrument::WarmPad:
            warmPad(note, out);
            break;
        case Instrument::AiryPad:
            airyPad(note, out, noise);
            break;
        case Instrument::DarkPad:
            darkPad(note, out);
            break;
        case Instrument::Pluck:
            pluck(note, out);
            break;
        case Instrument::Bell:
            bell(note, out);
            break;
        case Instrument::Glass:
            glass(note, out);
            break;
        case Instrument::Marimba:
            marimba(note, out, noise);
            break;
        case Instrument::Flute:
            flute(note, out, noise);
            break;
        case Instrument::Reed:
            reed(note, out);
            break;
        case Instrument::Horn:
            horn(note, out);
            break;
        case Instrument::SoftBass:
            softBass(note, out);
            break;
        case Instrument::PulseBass:
            pulseBass(note, out);
            break;
        case Instrument::SynthArp:
            synthArp(note, out);
            break;
        case Instrument::Kick:
            kick(note, out, false);
            break;
        case Instrument::SoftKick:
            kick(note, out, true);
            break;
        case Instrument::Snare:
            snare(note, out, noise);
            break;
        case Instrument::Hat:
            hat(note, out, noise);
            break;
        case Instrument::Shaker:
            shaker(note, out, noise);
            break;
        case Instrument::FrameDrum:
            frameDrum(note, out, noise);
            break;
        case Instrument::Rim:
            rim(note, out);
            break;
    }
}

}  // namespace vantor::synth
