#pragma once

// The game's instruments: each renders one note into a mix buffer. Music tracks and sound effects
// both play through these, so the menus and the board share one palette of timbres.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantor::synth {

// Where notes are mixed. A looping buffer wraps writes past its end around to its start, so a
// note ringing over the loop point continues at the top of the loop instead of being cut off.
class MixBuffer {
public:
    MixBuffer(size_t length, bool wrap) : samples_(length, 0.0f), wrap_(wrap) {}
    void add(long index, float value) {
        long n = static_cast<long>(samples_.size());
        if (n == 0) return;
        if (wrap_) {
            index %= n;
            if (index < 0) index += n;
        } else if (index < 0 || index >= n) {
            return;
        }
        samples_[static_cast<size_t>(index)] += value;
    }
    std::vector<float>& samples() { return samples_; }
    size_t size() const { return samples_.size(); }
    bool wraps() const { return wrap_; }

private:
    std::vector<float> samples_;
    bool wrap_;
};

enum class Instrument {
    WarmPad,    // detuned saws through a soft low-pass
    AiryPad,    // triangles with breath, slow swell
    DarkPad,    // low, closed saws
    Pluck,      // harp/guitar-like decaying harmonics
    Bell,       // FM bell
    Glass,      // inharmonic glass/crystal partials
    Marimba,    // wooden bar modes with a mallet click
    Flute,      // sine-ish with breath and delayed vibrato
    Reed,       // nasal double-reed lead
    Horn,       // mellow brass-like lead with an opening filter
    SoftBass,   // round sine bass
    PulseBass,  // resonant saw bass for driving lines
    SynthArp,   // short filtered square
    Kick,
    SoftKick,  // a heartbeat-like low thump
    Snare,
    Hat,
    Shaker,
    FrameDrum,
    Rim,
};

struct Note {
    double startSec = 0.0;
    double holdSec = 0.25;  // time until release
    double hz = 440.0;
    float velocity = 1.0f;
};

// Mixes `note` played on `instrument` into `out`; `seed` drives any noise in the sound.
void playNote(Instrument instrument, const Note& note, MixBuffer& out, uint32_t seed);

}  // namespace vantor::synth
