/*
 * Builds short sound effects as float samples, looked up by name. renderEffect() searches kRecipes
 * and then kDoremi, makes a canvas of the effect's length seeded by seedOf(), and hands it by
 * value to a function that layers tones, noise and notes on it. Each of these functions ends in
 * finish(), which scales the peak to its first argument, so the gains inside a recipe set the
 * balance between its layers and not the final loudness. Where a recipe calls reverb(), it does so
 * after the last layer and before finish(), so that the room covers the whole sound and the fade
 * also covers the room. Recipes share no state, and the seed depends on the name alone.
 */
#include "sound/EffectSynth.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "sound/EffectCanvas.h"

namespace vantor::synth {

namespace {

using I = Instrument;
using W = Wave;
using F = NoiseFilter;

// Takes a double so that a pitch can lie between two semitones, as the 59.6 in gameOver() does.
double hz(double midi) {
    return midiToHz(midi);
}

// A brass-like stab: a saw whose low-pass opens with the attack and closes as it fades.
void brass(EffectCanvas& c, double at, double midi, double dur, float gain) {
    // Both cutoffs are multiples of the pitch, so high and low notes keep the same brightness:
    // about six harmonics pass at the start and two at the end. For MIDI 72, about 523 Hz, the
    // low-pass glides from roughly 3140 to 1047 Hz.
    c.tone({.at = at,
            .dur = dur,
            .f0 = hz(midi),
            .f1 = hz(midi),
            .wave = W::Saw,
            .gain = gain,
            .attack = 0.02,
            .curve = 1.2,
            .cutoff0 = hz(midi) * 6,
            .cutoff1 = hz(midi) * 2,
            .vibratoHz = 5.5,
            .vibratoDepth = 0.003});
}

// The canvas is 0.16 s long and the fade takes 0.01 s, so it begins at 0.15 s, just when the hiss
// has run out.
std::vector<float> move(EffectCanvas c) {
    c.hiss(
        {.dur = 0.15, .f0 = 700, .f1 = 2600, .q = 1.5, .gain = 0.6, .attack = 0.05, .curve = 1.5});
    c.tone({.dur = 0.03, .f0 = 1500, .f1 = 1100, .gain = 0.12, .attack = 0.001, .curve = 3});
    return c.finish(0.45, 0.01);
}

std::vector<float> combine(EffectCanvas c) {
    c.tone({.dur = 0.08, .f0 = 280, .f1 = 950, .gain = 0.8, .attack = 0.002, .curve = 2});
    // Three bells climb E, G, C (88, 91, 96) at 40 ms intervals, each a little quieter than the
    // one before, over the tail of the rising tone.
    c.note(I::Bell, 0.02, 88, 0.2, 0.55f);
    c.note(I::Bell, 0.06, 91, 0.2, 0.5f);
    c.note(I::Bell, 0.10, 96, 0.2, 0.45f);
    c.hiss({.at = 0.02, .dur = 0.35, .f0 = 9000, .f1 = 6500, .q = 2, .gain = 0.15, .attack = 0.01});
    c.reverb(0.4f, 0.3f);
    return c.finish(0.8, 0.1);
}

// "Nuh-uh": two short buzzes pitched at about 110 Hz. A phone speaker plays little below
// 400 Hz, so the buzz is built from its harmonics, strongest around 500-900 Hz; the ear hears
// the low pitch from them, and the fundamental is kept for bigger speakers.
std::vector<float> cantMove(EffectCanvas c) {
    struct Harmonic {
        int number;
        float gain;
    };
    // The gains are relative to each other. The ninth harmonic is left out, which is why each
    // entry carries its number instead of relying on its index.
    static constexpr Harmonic kBuzz[] = {{1, 0.4f}, {2, 0.12f}, {3, 0.3f},  {4, 0.3f}, {5, 0.34f},
                                         {6, 0.3f}, {7, 0.24f}, {8, 0.18f}, {10, 0.1f}};
    // Each buzz lasts 0.11 s and the second starts at 0.13 s, which leaves 20 ms of silence
    // between the tones so that they are heard as two.
    for (double at : {0.0, 0.13}) {
        for (const Harmonic& h : kBuzz) {
            // Both ends of the glide are multiplied by the harmonic number, so all partials fall
            // by the same ratio and stay whole multiples of one moving fundamental. The fifth, for
            // example, goes from 580 to 500 Hz while the first goes from 116 to 100. Changing one
            // end for a single partial would break the fusion into one low pitch.
            c.tone({.at = at,
                    .dur = 0.11,
                    .f0 = 116.0 * h.number,
                    .f1 = 100.0 * h.number,
                    .gain = h.gain,
                    .attack = 0.004,
                    .curve = 1.2});
        }
    }
    c.hiss({.dur = 0.04, .f0 = 1200, .f1 = 600, .q = 1.2, .gain = 0.1});
    return c.finish(0.6, 0.02);
}

// A rune appearing: a soft, short rising blip that sits under the louder sounds of a move.
std::vector<float> spawn(EffectCanvas c) {
    c.tone({.dur = 0.08, .f0 = 520, .f1 = 820, .gain = 0.5, .attack = 0.008, .curve = 2.5});
    // Exactly an octave above the first tone at both ends of the glide, so the two blend into one
    // blip; the shorter length lets the brightness go first.
    c.tone({.dur = 0.05,
            .f0 = 1040,
            .f1 = 1640,
            .wave = W::Triangle,
            .gain = 0.12,
            .attack = 0.006,
            .curve = 3});
    return c.finish(0.3, 0.02);
}

std::vector<float> boardFull(EffectCanvas c) {
    c.note(I::Bell, 0.0, 81, 0.3, 0.7f);
    c.note(I::Bell, 0.22, 77, 0.3, 0.6f);
    // A4, an octave below the first bell, held under both bells. It would last 0.85 s, but the
    // 0.15 s fade of the 0.9 s canvas already starts at 0.75 s and shapes its end.
    c.tone({.dur = 0.85,
            .f0 = hz(69),
            .f1 = hz(69),
            .wave = W::Triangle,
            .gain = 0.12,
            .attack = 0.05,
            .curve = 1.5});
    c.reverb(0.5f, 0.3f);
    return c.finish(0.7, 0.15);
}

std::vector<float> start(EffectCanvas c) {
    // Three single notes 0.09 s apart, each 0.12 s long, overlap by 30 ms and so run into one
    // another, up to the full chord at 0.27 s.
    brass(c, 0.00, 72, 0.12, 0.35f);
    brass(c, 0.09, 76, 0.12, 0.35f);
    brass(c, 0.18, 79, 0.12, 0.35f);
    // Four voices sound together here, so each has a lower gain than the single notes; at 0.35 the
    // chord would dominate the peak and finish() would push the run-up down.
    for (int midi : {72, 76, 79, 84})
        brass(c, 0.27, midi, 0.6, 0.22f);
    c.note(I::Bell, 0.27, 84, 0.3, 0.35f);
    c.hiss({.at = 0.27, .dur = 0.5, .f0 = 8000, .f1 = 6000, .q = 2, .gain = 0.08, .attack = 0.02});
    c.reverb(0.5f, 0.3f);
    return c.finish(0.8, 0.1);
}

std::vector<float> warning(EffectCanvas c) {
    // A curve below 1 keeps each beep loud almost to its end: halfway through the fall the level
    // is 0.5^0.6, about 0.66, where a curve of 2 would leave 0.25.
    for (double at : {0.0, 0.2})
        c.tone({.at = at,
                .dur = 0.13,
                .f0 = 880,
                .f1 = 880,
                .wave = W::Triangle,
                .gain = 0.6,
                .attack = 0.005,
                .curve = 0.6});
    return c.finish(0.6, 0.02);
}

std::vector<float> tenSeconds(EffectCanvas c) {
    // A clock tick: a woodblock's two modes over a short hollow body.
    c.tone({.dur = 0.06, .f0 = 1250, .f1 = 1200, .gain = 0.7, .attack = 0.0005, .curve = 4});
    c.tone({.dur = 0.04, .f0 = 2900, .f1 = 2900, .gain = 0.3, .attack = 0.0005, .curve = 4});
    c.tone({.dur = 0.25,
            .f0 = 620,
            .f1 = 600,
            .wave = W::Triangle,
            .gain = 0.25,
            .attack = 0.001,
            .curve = 3});
    return c.finish(0.6, 0.02);
}

std::vector<float> cloud(EffectCanvas c) {
    // The low-pass closes from 2500 to 400 Hz while the band of noise below sinks by an octave, so
    // the puff gets duller as it fades.
    c.hiss({.dur = 0.55,
            .f0 = 2500,
            .f1 = 400,
            .filter = F::Low,
            .q = 0.7,
            .gain = 0.7,
            .attack = 0.05,
            .curve = 1.5});
    c.hiss({.dur = 0.45, .f0 = 1200, .f1 = 600, .q = 1.2, .gain = 0.3, .attack = 0.08});
    return c.finish(0.55, 0.05);
}

std::vector<float> stoneCrack(EffectCanvas c) {
    c.crackle(0.0, 0.14, 28, 0.9f, 1500);
    c.tone({.dur = 0.18, .f0 = 90, .f1 = 55, .gain = 0.7, .attack = 0.001, .curve = 2});
    c.hiss({.dur = 0.3, .f0 = 3000, .f1 = 800, .q = 0.8, .gain = 0.5, .attack = 0.001, .curve = 3});
    return c.finish(0.8, 0.03);
}

std::vector<float> skillOn(EffectCanvas c) {
    double at = 0.0;
    // A C major arpeggio, one note each 0.07 s, with the last at 0.21 s.
    for (int midi : {84, 88, 91, 96}) {
        c.note(I::Glass, at, midi, 0.3, 0.5f);
        at += 0.07;
    }
    // 1568 Hz is the G of the arpeggio (MIDI 91). The 0.3 s attack lets the tone swell in as the
    // last glass note rings, instead of covering the run.
    c.tone({.dur = 0.9,
            .f0 = 1568,
            .f1 = 1600,
            .gain = 0.2,
            .attack = 0.3,
            .curve = 1.5,
            .vibratoHz = 7,
            .vibratoDepth = 0.01});
    c.hiss({.dur = 0.9, .f0 = 9000, .f1 = 11000, .q = 2, .gain = 0.1, .attack = 0.3});
    c.reverb(0.7f, 0.35f);
    return c.finish(0.7, 0.15);
}

std::vector<float> lightning(EffectCanvas c) {
    c.crackle(0.0, 0.4, 90, 0.8f, 2500);
    c.tone({.dur = 0.5,
            .f0 = 2400,
            .f1 = 90,
            .wave = W::Saw,
            .gain = 0.5,
            .attack = 0.002,
            .curve = 1.5,
            .cutoff0 = 6000,
            .cutoff1 = 800});
    // The low rumble starts 50 ms after the crack and ends at 0.65 s, the exact length of the
    // canvas, so the final fade falls on its tail.
    c.tone({.at = 0.05, .dur = 0.6, .f0 = 70, .f1 = 45, .gain = 0.5, .attack = 0.01, .curve = 2});
    return c.finish(0.85, 0.05);
}

std::vector<float> swapReady(EffectCanvas c) {
    // Root and fifth (220 and 330 Hz) with a faint tone just above the octave. The vibrato rates
    // differ, 5 and 4.3 Hz, so the two voices drift against each other instead of wobbling in
    // step.
    c.tone({.dur = 0.9,
            .f0 = 220,
            .f1 = 220,
            .wave = W::Triangle,
            .gain = 0.45,
            .attack = 0.3,
            .curve = 1,
            .vibratoHz = 5,
            .vibratoDepth = 0.006});
    c.tone({.dur = 0.9,
            .f0 = 330,
            .f1 = 330,
            .wave = W::Triangle,
            .gain = 0.3,
            .attack = 0.35,
            .curve = 1,
            .vibratoHz = 4.3,
            .vibratoDepth = 0.006});
    c.tone({.dur = 0.9, .f0 = 441.3, .f1 = 441.3, .gain = 0.15, .attack = 0.4, .curve = 1});
    return c.finish(0.55, 0.05);
}

std::vector<float> swapChoice(EffectCanvas c) {
    c.tone({.dur = 0.1, .f0 = 1100, .f1 = 1650, .gain = 0.7, .attack = 0.002, .curve = 2});
    c.tone({.dur = 0.1, .f0 = 2200, .f1 = 3300, .gain = 0.15, .attack = 0.002, .curve = 2});
    return c.finish(0.55, 0.01);
}

std::vector<float> swapEnd(EffectCanvas c) {
    c.hiss({.dur = 0.7, .f0 = 500, .f1 = 4000, .q = 2, .gain = 0.6, .attack = 0.25, .curve = 1.5});
    c.tone({.at = 0.1, .dur = 0.6, .f0 = 400, .f1 = 1200, .gain = 0.25, .attack = 0.2});
    c.note(I::Bell, 0.45, 91, 0.2, 0.3f);
    return c.finish(0.7, 0.05);
}

std::vector<float> chargeUp(EffectCanvas c) {
    // The attack takes 0.8 s of the 1.0 s, so the level climbs along with the pitch and falls away
    // in the last fifth. The sine below follows the same glide without vibrato and keeps the pitch
    // firm.
    c.tone({.dur = 1.0,
            .f0 = 180,
            .f1 = 1400,
            .wave = W::Saw,
            .gain = 0.35,
            .attack = 0.8,
            .curve = 0.7,
            .cutoff0 = 600,
            .cutoff1 = 4000,
            .vibratoHz = 8,
            .vibratoDepth = 0.02});
    c.tone({.dur = 1.0, .f0 = 180, .f1 = 1400, .gain = 0.3, .attack = 0.8, .curve = 0.7});
    // Marks the top of the rise. The canvas ends at 1.1 s and the fade starts at 1.0 s, so the
    // bell is heard for 0.15 s at most.
    c.note(I::Bell, 0.95, 96, 0.1, 0.4f);
    return c.finish(0.7, 0.1);
}

std::vector<float> button(EffectCanvas c) {
    c.tone({.dur = 0.05, .f0 = 1400, .f1 = 1000, .gain = 0.8, .attack = 0.0005, .curve = 3});
    c.hiss(
        {.dur = 0.008, .f0 = 4000, .f1 = 4000, .filter = F::High, .gain = 0.4, .attack = 0.0003});
    return c.finish(0.5, 0.005);
}

std::vector<float> connectionError(EffectCanvas c) {
    // The pitch drops by a fourth from this tone to the next. cutoff1 is left at 0, which means
    // the same as the start, so the square waves stay muted at 1800 Hz throughout.
    c.tone({.dur = 0.2,
            .f0 = 466,
            .f1 = 466,
            .wave = W::Square,
            .gain = 0.4,
            .attack = 0.005,
            .curve = 0.8,
            .cutoff0 = 1800});
    c.tone({.at = 0.24,
            .dur = 0.3,
            .f0 = 349,
            .f1 = 349,
            .wave = W::Square,
            .gain = 0.4,
            .attack = 0.005,
            .curve = 0.8,
            .cutoff0 = 1800});
    return c.finish(0.55, 0.02);
}

std::vector<float> levelClear(EffectCanvas c) {
    brass(c, 0.00, 67, 0.12, 0.35f);
    brass(c, 0.10, 72, 0.12, 0.35f);
    brass(c, 0.20, 76, 0.12, 0.35f);
    // The chord lasts until 1.27 s, just before the 0.2 s fade of the 1.5 s canvas begins, while
    // the bells run up over it from 0.35 s.
    for (int midi : {72, 76, 79, 84})
        brass(c, 0.32, midi, 0.95, 0.2f);
    double at = 0.35;
    for (int midi : {84, 88, 91, 96}) {
        c.note(I::Bell, at, midi, 0.3, 0.3f);
        at += 0.08;
    }
    c.hiss({.at = 0.32, .dur = 0.9, .f0 = 9000, .f1 = 7000, .q = 2, .gain = 0.07, .attack = 0.05});
    c.reverb(0.6f, 0.35f);
    return c.finish(0.85, 0.2);
}

std::vector<float> gameOver(EffectCanvas c) {
    double at = 0.0;
    for (int midi : {67, 65, 64, 62}) {
        c.note(I::Flute, at, midi, 0.16, 0.6f);
        at += 0.18;
    }
    // `at` has moved on to 4 x 0.18 = 0.72 s, so the closing tone takes the place of a fifth note.
    // It sags by 0.4 of a semitone and ends at 1.37 s, inside the 1.4 s canvas; more or slower
    // notes need a longer entry in kRecipes.
    c.tone({.at = at,
            .dur = 0.65,
            .f0 = hz(60),
            .f1 = hz(59.6),
            .wave = W::Triangle,
            .gain = 0.35,
            .attack = 0.04,
            .curve = 1.5});
    c.reverb(0.6f, 0.3f);
    return c.finish(0.6, 0.1);
}

std::vector<float> star(EffectCanvas c) {
    c.note(I::Bell, 0.0, 88, 0.2, 0.6f);
    c.note(I::Glass, 0.03, 95, 0.2, 0.35f);
    c.hiss({.dur = 0.4, .f0 = 10000, .f1 = 7000, .q = 3, .gain = 0.1, .attack = 0.01});
    c.reverb(0.6f, 0.3f);
    return c.finish(0.7, 0.15);
}

std::vector<float> combo(EffectCanvas c) {
    // Glass and marimba double each note at the same pitch and time, the marimba quieter. The
    // second pair lies a fifth higher.
    c.note(I::Glass, 0.0, 79, 0.2, 0.5f);
    c.note(I::Marimba, 0.0, 79, 0.2, 0.3f);
    c.note(I::Glass, 0.1, 86, 0.2, 0.5f);
    c.note(I::Marimba, 0.1, 86, 0.2, 0.3f);
    c.reverb(0.5f, 0.25f);
    return c.finish(0.7, 0.12);
}

std::vector<float> newRecord(EffectCanvas c) {
    double at = 0.0;
    for (int midi : {72, 76, 79, 76, 79, 84}) {
        c.note(I::Marimba, at, midi, 0.1, 0.6f);
        at += 0.1;
    }
    // The last marimba note starts at 0.5 s; the chord and its bass follow at a fixed 0.62 s, so
    // this time must move by hand if the run gets longer.
    for (int midi : {84, 88, 91})
        c.note(I::Bell, 0.62, midi, 0.3, 0.3f);
    c.note(I::SoftBass, 0.62, 48, 0.4, 0.4f);
    c.reverb(0.5f, 0.25f);
    return c.finish(0.8, 0.2);
}

std::vector<float> darkness(EffectCanvas c) {
    // The pitch falls two octaves but the cutoff falls three, so the saw darkens as it sinks:
    // about five harmonics pass at the start and fewer than three at the end.
    c.tone({.dur = 1.4,
            .f0 = 220,
            .f1 = 55,
            .wave = W::Saw,
            .gain = 0.5,
            .attack = 0.15,
            .curve = 1,
            .cutoff0 = 1200,
            .cutoff1 = 150});
    c.tone({.dur = 1.4, .f0 = 110, .f1 = 40, .gain = 0.4, .attack = 0.2, .curve = 1});
    c.hiss({.dur = 1.2,
            .f0 = 800,
            .f1 = 150,
            .filter = F::Low,
            .q = 0.7,
            .gain = 0.3,
            .attack = 0.1,
            .curve = 1.2});
    return c.finish(0.7, 0.1);
}

std::vector<float> metalBlock(EffectCanvas c) {
    c.metal(0.0, 170, 0.8f, 1.0);
    // A second, quieter bar 4 ms later. Its ratio to the first, 243 / 170 or about 1.43, is no
    // simple one, which keeps the hit clanging instead of sounding like a chord.
    c.metal(0.004, 243, 0.4f, 1.3);
    c.hiss(
        {.dur = 0.05, .f0 = 2500, .f1 = 1500, .q = 0.8, .gain = 0.7, .attack = 0.0005, .curve = 3});
    c.tone({.dur = 0.15, .f0 = 110, .f1 = 60, .gain = 0.6, .attack = 0.001, .curve = 2});
    return c.finish(0.85, 0.08);
}

std::vector<float> chains(EffectCanvas c) {
    double at = 0.0;
    // Seven links with random pitch and spacing. With uniform01() between 0 and 1, the base lies
    // between 800 and 1300 Hz and the gaps between 0.05 and 0.1 s, so the last link starts at 0.6
    // s at the latest, still within the 0.62 s canvas.
    for (int k = 0; k < 7; ++k) {
        double base = 800.0 + 500.0 * c.noise().uniform01();
        c.metal(at, base, 0.35f, 3.5);
        c.hiss({.at = at,
                .dur = 0.03,
                .f0 = 6000,
                .f1 = 5000,
                .filter = F::High,
                .gain = 0.3,
                .attack = 0.0005,
                .curve = 3});
        at += 0.05 + 0.05 * c.noise().uniform01();
    }
    return c.finish(0.6, 0.05);
}

std::vector<float> cure(EffectCanvas c) {
    double at = 0.0;
    for (int midi : {79, 83, 86, 91}) {
        c.note(I::Glass, at, midi, 0.3, 0.45f);
        at += 0.12;
    }
    // G5, the first note of the glass arpeggio, swelling slowly underneath so that it carries the
    // sound once the last note has been struck at 0.36 s.
    c.tone({.dur = 1.2,
            .f0 = 784,
            .f1 = 784,
            .gain = 0.15,
            .attack = 0.4,
            .curve = 1.2,
            .vibratoHz = 4.5,
            .vibratoDepth = 0.004});
    c.reverb(0.75f, 0.35f);
    return c.finish(0.65, 0.2);
}

std::vector<float> shuffle(EffectCanvas c) {
    // The filter centre has no glide; the movement comes from the wobble alone. It runs at 7 Hz
    // like the vibrato of the tone below, so noise and tone swing at the same rate.
    c.hiss({.dur = 0.75,
            .f0 = 1200,
            .f1 = 1200,
            .q = 3,
            .gain = 0.7,
            .attack = 0.1,
            .curve = 1,
            .wobbleHz = 7,
            .wobbleOctaves = 1.0});
    c.tone({.dur = 0.7,
            .f0 = 600,
            .f1 = 600,
            .wave = W::Triangle,
            .gain = 0.15,
            .attack = 0.1,
            .curve = 1,
            .vibratoHz = 7,
            .vibratoDepth = 0.15});
    return c.finish(0.6, 0.05);
}

std::vector<float> summon(EffectCanvas c) {
    c.tone({.dur = 1.0, .f0 = 300, .f1 = 2400, .gain = 0.3, .attack = 0.5, .curve = 1.5});
    // Semitones of the major pentatonic scale, which has no semitone steps, so notes picked at
    // random do not clash when they overlap.
    static constexpr int kPenta[5] = {0, 2, 4, 7, 9};
    for (int k = 0; k < 14; ++k) {
        double at = 0.1 + 0.8 * c.noise().uniform01();
        // Pitches run from 84 to 105: index 3 with the upper octave, for example, gives 84 + 7 +
        // 12 = 103.
        int midi = 84 + kPenta[c.noise().nextU32() % 5] + 12 * int(c.noise().nextU32() % 2);
        float vel = 0.15f + 0.15f * c.noise().uniform01();
        c.note(k % 2 ? I::Bell : I::Glass, at, midi, 0.1, vel);
    }
    c.reverb(0.7f, 0.35f);
    return c.finish(0.75, 0.2);
}

std::vector<float> coin(EffectCanvas c) {
    // The curve of 0.3 holds this short note near full level until it stops at 0.08 s, exactly
    // where the longer note a fourth above takes over.
    c.tone({.dur = 0.08,
            .f0 = hz(83),
            .f1 = hz(83),
            .wave = W::Square,
            .gain = 0.35,
            .attack = 0.002,
            .curve = 0.3,
            .cutoff0 = 5000});
    c.tone({.at = 0.08,
            .dur = 0.37,
            .f0 = hz(88),
            .f1 = hz(88),
            .wave = W::Square,
            .gain = 0.35,
            .attack = 0.002,
            .curve = 1.5,
            .cutoff0 = 5000});
    return c.finish(0.55, 0.02);
}

std::vector<float> energy(EffectCanvas c) {
    c.tone({.dur = 0.4, .f0 = 900, .f1 = 280, .gain = 0.5, .attack = 0.01, .curve = 1.5});
    c.hiss({.dur = 0.35, .f0 = 3000, .f1 = 600, .q = 1.5, .gain = 0.25, .attack = 0.02});
    return c.finish(0.55, 0.03);
}

// The merge notes: marimba with a bell on top, rising through C major from C5.
std::vector<float> doremi(EffectCanvas c, int step) {
    // `step` indexes this table unchecked and must lie in 0..8. Step 7 is the C an octave above
    // the first, and step 8 the D after it.
    static constexpr int kScale[9] = {72, 74, 76, 77, 79, 81, 83, 84, 86};
    c.note(I::Marimba, 0.0, kScale[step], 0.2, 0.8f);
    c.note(I::Bell, 0.0, kScale[step], 0.2, 0.2f);
    return c.finish(0.7, 0.12);
}

// `seconds` sets the length of the canvas, and the fade in finish() counts back from that end.
// When a recipe gets longer or shorter, change its `seconds` too.
struct Recipe {
    std::string_view name;
    double seconds;
    std::vector<float> (*render)(EffectCanvas);
};

constexpr Recipe kRecipes[] = {
    {"sfx_move", 0.16, move},
    {"sfx_Combine", 0.55, combine},
    {"sfx_cantmove", 0.3, cantMove},
    {"sfx_spawn", 0.1, spawn},
    {"sfx_AD", 0.9, boardFull},
    {"sfx_start", 0.95, start},
    {"sfx_warning", 0.38, warning},
    {"sfx_10sec", 0.28, tenSeconds},
    {"sfx_cloud", 0.6, cloud},
    {"sfx_banghae2", 0.45, stoneCrack},
    {"sfx_skillOn", 1.0, skillOn},
    {"sfx_skill4", 0.65, lightning},
    {"sfx_magic2ready", 0.9, swapReady},
    {"sfx_magic2choice", 0.12, swapChoice},
    {"sfx_magic2end", 0.75, swapEnd},
    {"sfx_magic4ready", 1.1, chargeUp},
    {"sfx_button", 0.06, button},
    {"sfx_error", 0.55, connectionError},
    {"sfx_clear", 1.5, levelClear},
    {"sfx_fail", 1.4, gameOver},
    {"sfx_star", 0.7, star},
    {"sfx_combo", 0.6, combo},
    {"sfx_newrecord", 1.3, newRecord},
    {"sfx_black", 1.4, darkness},
    {"sfx_xblock", 0.8, metalBlock},
    {"sfx_bind", 0.62, chains},
    {"sfx_cure", 1.3, cure},
    {"sfx_shuffle", 0.8, shuffle},
    {"sfx_summon", 1.2, summon},
    {"sfx_coin", 0.45, coin},
    {"sfx_energy", 0.45, energy},
};

// The position in this table is the scale step passed to doremi(), so the order sets the pitch.
// Its size must match kScale and the loop bound in renderEffect().
constexpr std::string_view kDoremi[9] = {"doremi0", "doremi1", "doremi2", "doremi3", "doremi4",
                                         "doremi5", "doremi6", "doremi7", "doremi8"};

// Gives each effect its own repeatable noise. Renaming an effect therefore changes its crackles
// and random notes too.
uint32_t seedOf(std::string_view name) {
    // The multiplication is meant to wrap around at 32 bits. The cast to unsigned char keeps the
    // result the same on platforms where char is signed.
    uint32_t h = 2166136261u;  // FNV-1a
    for (char ch : name)
        h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    return h;
}

}  // namespace

const std::vector<std::string_view>& effectNames() {
    // Built once, on the first call, and then shared, so the returned reference stays valid. The
    // views point at string literals and need no owner.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const Recipe& r : kRecipes)
            all.push_back(r.name);
        for (std::string_view d : kDoremi)
            all.push_back(d);
        return all;
    }();
    return names;
}

// The match is exact, including upper and lower case. Nothing is cached: each call renders the
// effect again, so a caller that plays it often should keep the samples.
std::vector<float> renderEffect(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return r.render(EffectCanvas(r.seconds, seedOf(name)));
    for (int i = 0; i < 9; ++i)
        if (kDoremi[i] == name) return doremi(EffectCanvas(0.6, seedOf(name)), i);
    return {};
}

}  // namespace vantor::synth
