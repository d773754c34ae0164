#pragma once

// The music: one renderer plays every track from a table entry (tempo, scales, chord
// progression, instrument layers and their step patterns), so a new track is data, not code.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sound/SynthInstrument.h"

namespace vantor::synth {

enum class Role {
    Pad,     // pattern 'x' strikes the bar's chord, '-' holds it, '.' rests
    Arp,     // '0'..'9' plays that chord tone (past the top it climbs by octaves)
    Melody,  // 'x' plays the next note of the generated tune
    Bass,    // 'R' root, '3' third, '5' fifth, '7' seventh, 'O' octave
    Drum,    // 'x' full, 'o' soft, 'g' ghost hit
};

// One instrument part. Patterns are in sixteenth-note steps and repeat through the track; a
// '-' extends the previous note, a '.' is a rest.
struct Layer {
    Role role;
    Instrument instrument;
    float gain;
    int octave;  // relative to the track's root
    const char* pattern;
    float send;  // how much goes into the delay and the reverb
};

struct TrackSpec {
    const char* name;
    double bpm;
    int beatsPerBar;
    int bars;
    int root;                      // MIDI note of the tonic
    std::array<int, 7> harmony;    // the scale chords are stacked in thirds from
    std::vector<int> melodyScale;  // the scale the tune walks on
    std::vector<int> progression;  // scale degree of each bar's chord, repeated
    int chordSize;                 // 3 triads, 4 sevenths
    const char* form;              // letters of the two-bar phrases of the tune, e.g. "AABA"
    uint32_t seed;
    double swing;  // delay of the off-beat eighths, in sixteenths
    double delayBeats, delayFeedback, delayMix;
    double reverbRoom, reverbMix;
    double targetRms;
    std::vector<Layer> layers;
};

const std::vector<TrackSpec>& musicTracks();
const TrackSpec* findTrack(std::string_view name);

// Samples of one sixteenth step, rounded so that the loop is a whole number of steps.
long stepSamples(const TrackSpec& track);

// Renders the whole loop; the end runs into the start without a seam.
std::vector<float> renderTrack(const TrackSpec& track);

}  // namespace vantor::synth
