// The game's nine music tracks as data for the track renderer.

#include <algorithm>

#include "sound/MusicSynth.h"

namespace vantor::synth {

namespace {

using I = Instrument;
using R = Role;

// Scales are semitone offsets above a track's root, one entry per degree, with 0 for the root
// itself. With bgm0's root of 60 this one spells 60, 62, 64, 65, 67, 69, 71, the C major scale.
// The progressions below use numbers from 0 to 6, which matches the seven entries each harmony
// scale has.
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
// Natural minor lowers the third, sixth and seventh degrees of major by one semitone: 4, 9 and 11
// become 3, 8 and 10. bgm4 and bgm8 are built on it.
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
// Differs from major in one entry, the fourth degree, which is 6 instead of 5. On bgm5's root of
// 65 that gives 71 where F major has 70.
constexpr std::array<int, 7> kLydian{0, 2, 4, 6, 7, 9, 11};
// The three-semitone step from 1 to 4 gives this scale its colour. On bgm2's root of 62 it starts
// 62, 63, 66, and offsets 0, 4 and 7 still form a plain major chord on the root.
constexpr std::array<int, 7> kPhrygianDominant{0, 1, 4, 5, 7, 8, 10};
// Five notes, each also found in kMajor and kLydian, so one melody scale suits harmony in either.
// No two neighbours are a semitone apart, even across the octave (9 to 12 is three), which keeps a
// tune from rubbing against itself. Unlike the constexpr arrays, the two pentatonic vectors are
// filled when this file's statics are initialised, and buildTracks reads them, so musicTracks must
// first be called after that point, for example from main onwards.
const std::vector<int> kMajorPenta{0, 2, 4, 7, 9};
// A subset of kMinor that leaves out offsets 2 and 8, the two notes that make semitone steps
// there. It has the same gaps as the major set, started from a different note.
const std::vector<int> kMinorPenta{0, 3, 5, 7, 10};

// Turns a seven-note harmony scale into the vector form that the pentatonic melody scales have,
// for tracks whose tune may use every degree. bgm2 and bgm5 need this because the notes that mark
// their modes, such as offset 1 in kPhrygianDominant or 6 in kLydian, are missing from the
// pentatonic sets.
std::vector<int> all(const std::array<int, 7>& scale) {
    // The braces hold two iterators, which cannot convert to int, so the vector's range
    // constructor is chosen and the result has seven elements, not two.
    return {scale.begin(), scale.end()};
}

// Builds the table in playing-name order, bgm0 to bgm8. Each track keeps some rules between its
// fields. The progression has one entry per bar: 8, 12 or 16 of them. A layer pattern has four
// characters per beat and spans one or two bars, so a track in four uses 16 or 32 characters and
// bgm5, in three, uses 12 or 24. Melody patterns span two bars, and since the bar counts are even
// they fit the loop a whole number of times. Changing beatsPerBar or bars therefore means
// reworking the patterns or the progression as well.
std::vector<TrackSpec> buildTracks() {
    // Loop length follows from bars * beatsPerBar * 60 / bpm: bgm0 lasts 8 * 4 * 60 / 88, about
    // 21.8 s, and bgm6 exactly 30 s. Delay times are in beats, so echoes stay on the grid when the
    // tempo changes: 0.75 beat is three pattern characters, or about 0.51 s at 88 bpm. Feedback
    // stays at 0.5 or less, well under the 1.0 at which echoes would stop dying away. Designated
    // initialisers must follow the member order of TrackSpec, and layer entries are positional, so
    // their two floats are told apart by place alone.
    std::vector<TrackSpec> t;
    // Main menu: warm pad and a plucked arpeggio in C, a bell tune on top.
    t.push_back({.name = "bgm0",
                 .bpm = 88,
                 .beatsPerBar = 4,
                 .bars = 8,
                 .root = 60,
                 .harmony = kMajor,
                 .melodyScale = kMajorPenta,
                 .progression = {0, 4, 5, 3, 0, 2, 3, 4},
                 .chordSize = 4,
                 .form = "ABAC",
                 .seed = 11,
                 .swing = 0.0,
                 .delayBeats = 0.75,
                 .delayFeedback = 0.3,
                 .delayMix = 0.25,
                 .reverbRoom = 0.7,
                 .reverbMix = 0.35,
                 .targetRms = 0.22,
                 .layers = {
                     {R::Pad, I::WarmPad, 0.5f, 0, "x---------------", 0.6f},
                     {R::Arp, I::Pluck, 0.55f, 1, "0-1-2-3-4-2-3-1-", 0.4f},
                     {R::Melody, I::Bell, 0.3f, 1, "x-------x---x---x-----------....", 0.5f},
                     {R::Bass, I::SoftBass, 0.5f, -2, "R-----R-5-------", 0.1f},
                     {R::Drum, I::Shaker, 0.18f, 0, "..g...g...g...o.", 0.2f},
                 }});
    // Forest: a pentatonic flute over an airy pad, harp and a soft shaker.
    t.push_back({.name = "bgm1",
                 .bpm = 80,
                 .beatsPerBar = 4,
                 .bars = 8,
                 .root = 55,
                 .harmony = kMajor,
                 .melodyScale = kMajorPenta,
                 .progression = {0, 5, 3, 4, 0, 5, 1, 4},
                 .chordSize = 3,
                 .form = "AABA",
                 .seed = 23,
                 .swing = 0.0,
                 .delayBeats = 0.5,
                 .delayFeedback = 0.25,
                 .delayMix = 0.2,
                 .reverbRoom = 0.75,
                 .reverbMix = 0.4,
                 .targetRms = 0.22,
                 .layers = {
                     {R::Pad, I::AiryPad, 0.5f, 1, "x---------------", 0.6f},
                     {R::Melody, I::Flute, 0.5f, 1, "x-----x-x---x-----------x-x-x---", 0.5f},
                     {R::Arp, I::Pluck, 0.3f, 0, "0---2---1---2---", 0.4f},
                     {R::Bass, I::SoftBass, 0.4f, -1, "R-------5-------", 0.1f},
                     {R::Drum, I::Shaker, 0.2f, 0, "..o...o...o..o.o", 0.2f},
                 }});
    // Desert dusk: Phrygian dominant on D, a reed over a drone, oud-like plucks, frame drum.
    t.push_back({.name = "bgm2",
                 .bpm = 76,
                 .beatsPerBar = 4,
                 .bars = 8,
                 .root = 62,
                 .harmony = kPhrygianDominant,
                 .melodyScale = all(kPhrygianDominant),
                 .progression = {0, 1, 0, 6, 3, 1, 0, 0},
                 .chordSize = 3,
                 .form = "ABAB",
                 .seed = 37,
                 .swing = 0.0,
                 .delayBeats = 0.75,
                 .delayFeedback = 0.3,
                 .delayMix = 0.2,
                 .reverbRoom = 0.6,
                 .reverbMix = 0.35,
                 .targetRms = 0.22,
                 .layers = {
                     {R::Pad, I::WarmPad, 0.38f, -1, "x---------------", 0.5f},
                     {R::Bass, I::SoftBass, 0.45f, -2, "R--.R-..5--.R-..", 0.1f},
                     {R::Melody, I::Reed, 0.38f, 0, "x--x-x--x---x-x-x-----x-x--x----", 0.45f},
                     {R::Arp, I::Pluck, 0.32f, 0, "0..0..1.2..1.0..", 0.3f},
                     {R::Drum, I::FrameDrum, 0.45f, 0, "x.....x...x.....", 0.2f},
                     {R::Drum, I::Rim, 0.16f, 0, "....o.......o.o.", 0.3f},
                 }});
    // Ocean: flowing sixteenth arpeggios in D Lydian through a long watery echo.
    t.push_back({.name = "bgm3",
                 .bpm = 96,
                 .beatsPerBar = 4,
                 .bars = 12,
                 .root = 62,
                 .harmony = kLydian,
                 .melodyScale = kMajorPenta,
                 .progression = {0, 1, 5, 2, 0, 1, 4, 4, 0, 1, 6, 4},
                 .chordSize = 4,
                 .form = "ABAC",
                 .seed = 41,
                 .swing = 0.0,
                 .delayBeats = 0.75,
                 .delayFeedback = 0.45,
                 .delayMix = 0.35,
                 .reverbRoom = 0.8,
                 .reverbMix = 0.4,
                 .targetRms = 0.22,
                 .layers = {
                     {R::Pad, I::AiryPad, 0.45f, 0, "x---------------", 0.6f},
                     {R::Arp, I::Pluck, 0.32f, 1, "0123432101234321", 0.7f},
                     {R::Melody, I::Bell, 0.28f, 1, "x-------x-----x-x---------------", 0.6f},
                     {R::Bass, I::SoftBass, 0.4f, -2, "R-------R---5---", 0.1f},
                 }});
    // Volcano: low and dark, a slow heartbeat, a mellow horn.
    t.push_back({.name = "bgm4",
                 .bpm = 66,
                 .beatsPerBar = 4,
                 .bars = 8,
                 .root = 57,
                 .harmony = kMinor,
                 .melodyScale = kMinorPenta,
                 .progression = {0, 5, 6, 0, 0, 3, 5, 4},
                 .chordSize = 3,
                 .form = "ABAB",
                 .seed = 53,
                 .swing = 0.0,
                 .delayBeats = 1.0,
                 .delayFeedback = 0.3,
                 .delayMix = 0.15,
                 .reverbRoom = 0.7,
                 .reverbMix = 0.35,
                 .targetRms = 0.21,
                 .layers = {
                     {R::Pad, I::DarkPad, 0.55f, -1, "x---------------", 0.5f},
                     {R::Bass, I::SoftBass, 0.5f, -2, "R-------R-------", 0.05f},
                     {R::Drum, I::SoftKick, 0.6f, 0, "x..o....x..o....", 0.1f},
                     {R::Melody, I::Horn, 0.42f, 0, "x-------x---x-------------------", 0.5f},
                     {R::Arp, I::Bell, 0.14f, 0, "........0.......2.......1.......", 0.6f},
                 }});
    // Crystal cave: glass and bells in F Lydian, three beats to the bar, a deep reverb.
    t.push_back({.name = "bgm5",
                 .bpm = 84,
                 .beatsPerBar = 3,
                 .bars = 12,
                 .root = 65,
                 .harmony = kLydian,
                 .melodyScale = all(kLydian),
                 .progression = {0, 1, 0, 1, 5, 2, 1, 4, 0, 1, 5, 4},
                 .chordSize = 4,
                 .form = "AABA",
                 .seed = 67,
                 .swing = 0.0,
                 .delayBeats = 1.5,
                 .delayFeedback = 0.4,
                 .delayMix = 0.3,
                 .reverbRoom = 0.85,
                 .reverbMix = 0.5,
                 .targetRms = 0.21,
                 .layers = {
                     {R::Pad, I::AiryPad, 0.4f, 0, "x-----------", 0.6f},
                     {R::Arp, I::Glass, 0.3f, 1, "0-2-4-1-3-2-", 0.6f},
                     {R::Melody, I::Bell, 0.26f, 1, "x-----x---x-x-----------", 0.6f},
                     {R::Bass, I::SoftBass, 0.35f, -2, "R-----------", 0.1f},
                 }});
    // Starfield: slow, wide and spacious; twinkling glass high above a layered pad.
    t.push_back({.name = "bgm6",
                 .bpm = 64,
                 .beatsPerBar = 4,
                 .bars = 8,
                 .root = 63,
                 .harmony = kMajor,
                 .melodyScale = kMajorPenta,
                 .progression = {0, 3, 0, 3, 5, 3, 4, 4},
                 .chordSize = 4,
                 .form = "ABAC",
                 .seed = 79,
                 .swing = 0.0,
                 .delayBeats = 1.5,
                 .delayFeedback = 0.5,
                 .delayMix = 0.35,
                 .reverbRoom = 0.9,
                 .reverbMix = 0.55,
                 .targetRms = 0.2,
                 .layers = {
                     {R::Pad, I::AiryPad, 0.55f, 0, "x---------------", 0.7f},
                     {R::Pad, I::WarmPad, 0.22f, -1, "x---------------", 0.5f},
                     {R::Arp, I::Glass, 0.18f, 2, "0.......3.......1.......4.......", 0.8f},
                     {R::Melody, I::Bell, 0.28f, 1, "x-------x-------x---------------", 0.7f},
                     {R::Bass, I::SoftBass, 0.35f, -2, "R---------------", 0.1f},
                 }});
    // Free play: light and bouncy, marimba tune, chord stabs, swung shaker.
    t.push_back({.name = "bgm7",
                 .bpm = 112,
                 .beatsPerBar = 4,
                 .bars = 12,
                 .root = 65,
                 .harmony = kMajor,
                 .melodyScale = kMajorPenta,
                 .progression = {0, 5, 1, 4, 0, 5, 1, 4, 3, 4, 0, 0},
                 .chordSize = 3,
                 .form = "ABAC",
                 .seed = 97,
                 .swing = 0.35,
                 .delayBeats = 0.5,
                 .delayFeedback = 0.2,
                 .delayMix = 0.12,
                 .reverbRoom = 0.5,
                 .reverbMix = 0.25,
                 .targetRms = 0.22,
                 .layers = {
                     {R::Melody, I::Marimba, 0.5f, 1, "x.x.x-x.x...x.x.x.x.x-x...x-x...", 0.3f},
                     {R::Bass, I::SoftBass, 0.5f, -2, "R..R5...R..R5.O.", 0.05f},
                     {R::Pad, I::Pluck, 0.22f, 0, "..x-..x-..x-..x-", 0.3f},
                     {R::Drum, I::SoftKick, 0.45f, 0, "x.......x.......", 0.05f},
                     {R::Drum, I::Rim, 0.28f, 0, "....x.......x..o", 0.2f},
                     {R::Drum, I::Shaker, 0.22f, 0, "o.x.o.x.o.x.o.x.", 0.1f},
                 }});
    // Time attack: faster and tenser; pulse bass, four-on-the-floor, a restless arpeggio.
    t.push_back({.name = "bgm8",
                 .bpm = 136,
                 .beatsPerBar = 4,
                 .bars = 16,
                 .root = 52,
                 .harmony = kMinor,
                 .melodyScale = kMinorPenta,
                 .progression = {0, 5, 2, 6, 0, 5, 2, 6, 3, 5, 0, 6, 3, 5, 4, 4},
                 .chordSize = 3,
                 .form = "AABC",
                 .seed = 131,
                 .swing = 0.0,
                 .delayBeats = 0.75,
                 .delayFeedback = 0.25,
                 .delayMix = 0.12,
                 .reverbRoom = 0.5,
                 .reverbMix = 0.2,
                 .targetRms = 0.23,
                 .layers = {
                     {R::Bass, I::PulseBass, 0.55f, -1, "R-R-O-R-R-R-O-R-", 0.05f},
                     {R::Drum, I::Kick, 0.7f, 0, "x...x...x...x...", 0.05f},
                     {R::Drum, I::Snare, 0.4f, 0, "....x.......x...", 0.2f},
                     {R::Drum, I::Hat, 0.28f, 0, "o.x.o.x.o.x.o.xo", 0.1f},
                     {R::Arp, I::SynthArp, 0.32f, 1, "0120120120120123", 0.3f},
                     {R::Pad, I::DarkPad, 0.3f, 0, "x---------------", 0.4f},
                     {R::Melody, I::Bell, 0.22f, 1, "x-------x---x---x-------x---x---", 0.4f},
                 }});
    return t;
}

}  // namespace

// Gives access to the one shared table. Its order is visible outside, because clipNames lists the
// tracks in the order they stand here.
const std::vector<TrackSpec>& musicTracks() {
    // Built on the first call and kept until the program ends; the language makes this first
    // initialisation happen once even when several threads arrive together. As the vector is const
    // and never grows afterwards, pointers to its elements stay valid.
    static const std::vector<TrackSpec> tracks = buildTracks();
    return tracks;
}

// Looks a track up by exact, case-sensitive name, so "bgm1" matches but "BGM1" does not. A linear
// scan is enough for nine entries. If two tracks shared a name, the earlier one would be found.
const TrackSpec* findTrack(std::string_view name) {
    const std::vector<TrackSpec>& tracks = musicTracks();
    auto it = std::find_if(tracks.begin(), tracks.end(),
                           [&](const TrackSpec& t) { return name == t.name; });
    // Null is the normal answer for an effect name, and callers use it to tell effects from music.
    // Otherwise the pointer refers into the shared table, so the caller must not delete it.
    return it == tracks.end() ? nullptr : &*it;
}

}  // namespace vantor::synth
