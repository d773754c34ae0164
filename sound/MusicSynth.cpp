#include "sound/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "sound/SynthVoice.h"

namespace vantor::synth {

namespace {

// The chord of one bar as MIDI notes stacked in thirds from the scale, relative to the root.
std::vector<int> chordTones(const TrackSpec& track, int bar) {
    int degree = track.progression[static_cast<size_t>(bar) % track.progression.size()];
    std::vector<int> tones;
    for (int j = 0; j < track.chordSize; ++j) {
        int d = degree + 2 * j;
        tones.push_back(track.harmony[d % 7] + 12 * (d / 7));
    }
    return tones;
}

// Places every chord tone within six semitones of `center` so that successive chords move by
// small steps (close voicing, smooth voice leading), lowest first.
std::vector<int> voiced(const std::vector<int>& tones, int center) {
    std::vector<int> out;
    for (int tone : tones) {
        int n = tone;
        while (n < center - 6)
            n += 12;
        while (n >= center + 6)
            n -= 12;
        out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool isHold(char c) {
    return c == '-';
}

// Length in steps of the note starting at `step`: itself plus the holds after it.
int noteSteps(const char* pattern, size_t len, long step, long totalSteps) {
    int n = 1;
    while (n < totalSteps && isHold(pattern[static_cast<size_t>(step + n) % len]))
        ++n;
    return n;
}

struct Timing {
    long stepSamples;
    int barSteps;
    long totalSteps;
    double swing;
    long startOf(long step) const {
        long t = step * stepSamples;
        if (step % 4 == 2) t += std::lround(swing * stepSamples);
        return t;
    }
};

// The tune: a seeded random walk on the melody scale, two bars per phrase. Phrases that share a
// letter in the form share their seed, so motifs come back; strong beats lean on chord tones, so
// the same motif bends to fit a different chord, and the form's last phrase comes home.
class MelodyWalker {
public:
    MelodyWalker(const TrackSpec& track, int octave) : track_(track), octave_(octave) {}

    int pitchAt(long step, const Timing& timing, int bar) {
        int phraseSteps = timing.barSteps * 2;
        long phrase = step / phraseSteps;
        if (phrase != phrase_) {
            phrase_ = phrase;
            size_t formLen = std::strlen(track_.form);
            char letter = track_.form[static_cast<size_t>(phrase) % formLen];
            noise_ = Noise(track_.seed * 7919u + static_cast<uint32_t>(letter) * 104729u);
            index_ = scaleSize() + static_cast<int>(noise_.nextU32() % 3);
            lastPhraseOfForm_ = static_cast<size_t>(phrase) % formLen == formLen - 1;
        } else {
            static constexpr int kMoves[] = {-2, -1, -1, -1, 0, 1, 1, 1, 2, -3, 3, 1};
            index_ += kMoves[noise_.nextU32() % std::size(kMoves)];
        }
        index_ = std::clamp(index_, 0, 2 * scaleSize());
        bool strong = step % 4 == 0;
        std::vector<int> chord = chordTones(track_, bar);
        if (strong) index_ = nearestChordTone(index_, chord);
        bool endOfPhrase = step % phraseSteps >= phraseSteps - timing.barSteps / 2;
        if (endOfPhrase && lastPhraseOfForm_) index_ = nearestTonic(index_);
        return pitchOf(index_);
    }

private:
    int scaleSize() const { return static_cast<int>(track_.melodyScale.size()); }
    int pitchOf(int index) const {
        int m = scaleSize();
        int octave = index / m;
        return track_.root + 12 * (octave_ + octave) + track_.melodyScale[index % m];
    }
    int nearestChordTone(int index, const std::vector<int>& chord) const {
        for (int d : {0, -1, 1, -2, 2}) {
            int k = std::clamp(index + d, 0, 2 * scaleSize());
            int pc = ((pitchOf(k) - track_.root) % 12 + 12) % 12;
            for (int tone : chord)
                if ((tone % 12 + 12) % 12 == pc) return k;
        }
        return index;
    }
    int nearestTonic(int index) const {
        int m = scaleSize();
        int low = (index / m) * m;
        return index - low <= m / 2 ? low : std::min(low + m, 2 * m);
    }

    const TrackSpec& track_;
    int octave_;
    long phrase_ = -1;
    Noise noise_{1};
    int index_ = 0;
    bool lastPhraseOfForm_ = false;
};

int bassPitch(const TrackSpec& track, char symbol, int bar, int octave) {
    std::vector<int> tones = chordTones(track, bar);
    int root = tones[0];
    int base = track.root + 12 * octave;
    while (root + track.root > base + 6)
        root -= 12;
    while (root + track.root < base - 5)
        root += 12;
    int pitch = track.root + root;
    switch (symbol) {
        case '3':
            return pitch + (tones[1] - tones[0]);
        case '5':
            return pitch + (tones[2] - tones[0]);
        case '7':
            return tones.size() > 3 ? pitch + (tones[3] - tones[0]) : pitch + 12;
        case 'O':
            return pitch + 12;
        default:
            return pitch;
    }
}

// The same note (pitch, length) recurs all through a loop: each is synthesised once per layer at
// full velocity and then mixed in, scaled, wherever it is played. Drums keep a few noise variants
// so that repeated hits do not sound copied.
class NoteCache {
public:
    explicit NoteCache(Instrument instrument) : instrument_(instrument) {}

    const std::vector<float>& get(double hz, long holdSamples, uint32_t variant) {
        auto key = std::make_tuple(hz, holdSamples, variant);
        auto it = notes_.find(key);
        if (it != notes_.end()) return it->second;
        constexpr long kLongestTail = 3 * kSampleRate;
        MixBuffer buffer(static_cast<size_t>(holdSamples + kLongestTail), false);
        Note note;
        note.holdSec = double(holdSamples) / kSampleRate;
        note.hz = hz;
        playNote(instrument_, note, buffer, variant * 2654435761u + 7u);
        std::vector<float>& s = buffer.samples();
        while (!s.empty() && s.back() == 0.0f)
            s.pop_back();
        return notes_.emplace(key, std::move(s)).first->second;
    }

private:
    Instrument instrument_;
    std::map<std::tuple<double, long, uint32_t>, std::vector<float>> notes_;
};

void mixAt(MixBuffer& out, const std::vector<float>& note, long start, float velocity) {
    std::vector<float>& s = out.samples();
    size_t n = s.size();
    size_t pos = static_cast<size_t>(start) % n;
    for (float v : note) {
        s[pos] += v * velocity;
        if (++pos == n) pos = 0;
    }
}

void renderLayer(const TrackSpec& track, const Layer& layer, const Timing& timing, MixBuffer& out,
                 uint32_t layerSeed) {
    size_t len = std::strlen(layer.pattern);
    if (len == 0) return;
    MelodyWalker melody(track, layer.octave);
    int center = 12 * layer.octave + 4;  // relative to the root, like the chord tones
    NoteCache cache(layer.instrument);
    for (long step = 0; step < timing.totalSteps; ++step) {
        char c = layer.pattern[static_cast<size_t>(step) % len];
        if (c == '.' || c == '-') continue;
        int bar = static_cast<int>(step / timing.barSteps);
        int steps = noteSteps(layer.pattern, len, step, timing.totalSteps);
        long start = timing.startOf(step);
        long hold = std::lround(steps * timing.stepSamples * 0.95);
        // Down-beats a little stronger, and a touch of unevenness, so a pattern has a groove
        // rather than a machine's evenness. It repeats with the pattern, so the loop does too.
        float accent = step % 4 == 0 ? 1.0f : 0.82f;
        Noise groove(layerSeed ^ (static_cast<uint32_t>(step % len) * 0x9E3779B1u));
        float velocity = layer.gain * accent * (0.94f + 0.06f * groove.uniform01());
        auto play = [&](int midi, uint32_t variant) {
            mixAt(out, cache.get(midiToHz(midi), hold, variant), start, velocity);
        };
        switch (layer.role) {
            case Role::Pad:
                for (int pitch : voiced(chordTones(track, bar), center))
                    play(track.root + pitch, 0);
                break;
            case Role::Arp: {
                if (c < '0' || c > '9') break;
                std::vector<int> v = voiced(chordTones(track, bar), center);
                int i = c - '0';
                int size = static_cast<int>(v.size());
                play(track.root + v[i % size] + 12 * (i / size), 0);
                break;
            }
            case Role::Melody:
                play(melody.pitchAt(step, timing, bar), 0);
                break;
            case Role::Bass:
                play(bassPitch(track, c, bar, layer.octave), 0);
                break;
            case Role::Drum:
                velocity *= c == 'x' ? 1.0f : c == 'o' ? 0.6f : 0.35f;
                play(69, static_cast<uint32_t>(step % len) % 4);
                break;
        }
    }
}

}  // namespace

long stepSamples(const TrackSpec& track) {
    return std::lround(kSampleRate * 60.0 / track.bpm / 4.0);
}

std::vector<float> renderTrack(const TrackSpec& track) {
    Timing timing{stepSamples(track), track.beatsPerBar * 4,
                  static_cast<long>(track.bars) * track.beatsPerBar * 4, track.swing};
    size_t n = static_cast<size_t>(timing.totalSteps * timing.stepSamples);
    std::vector<float> dry(n, 0.0f), send(n, 0.0f);
    {
        // One layer at a time; its buffer goes before the echoes, which so need only two.
        MixBuffer part(n, true);
        uint32_t layerSeed = track.seed;
        for (const Layer& layer : track.layers) {
            std::fill(part.samples().begin(), part.samples().end(), 0.0f);
            renderLayer(track, layer, timing, part, layerSeed += 0x9E3779B9u);
            const std::vector<float>& p = part.samples();
            for (size_t i = 0; i < n; ++i) {
                dry[i] += p[i];
                send[i] += p[i] * layer.send;
            }
        }
    }

    // The echoes hear the loop before the pass that is kept: then the delay and the reverb
    // carry the tail of the loop's own end into its start, which so sounds like a continuation
    // and the loop point is seamless.
    int delaySamples = static_cast<int>(std::lround(track.delayBeats * 4 * timing.stepSamples));
    FeedbackDelay delay(delaySamples, static_cast<float>(track.delayFeedback), 3500.0);
    Reverb reverb(static_cast<float>(track.reverbRoom), 0.4f);
    float delayMix = static_cast<float>(track.delayMix);
    float reverbMix = static_cast<float>(track.reverbMix);
    // Priming: the delay hears the loop over and over for at least 20 s (long echoes of a short
    // loop reach back several times round), the reverb only as long as its tail lasts.
    constexpr size_t kDelayPrime = 20 * kSampleRate;
    size_t reverbPrime = static_cast<size_t>(1.2 * reverb.decaySeconds() * kSampleRate);
    size_t primeTotal = (kDelayPrime + n - 1) / n * n;
    size_t reverbFrom = primeTotal - std::min(primeTotal, reverbPrime);
    for (size_t k = 0; k < primeTotal; ++k) {
        float echo = delay.process(send[k % n]);
        if (k >= reverbFrom) reverb.process(send[k % n] + 0.5f * echo);
    }
    for (size_t i = 0; i < n; ++i) {
        float echo = delay.process(send[i]);
        float room = reverb.process(send[i] + 0.5f * echo);
        // The mix takes the dry buffer's place: each sample is read before it is written.
        dry[i] = dry[i] + delayMix * echo + reverbMix * room;
    }
    normalizeRms(dry, track.targetRms);
    return dry;
}

}  // namespace vantor::synth
