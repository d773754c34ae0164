#pragma once

// Every sound of the game is synthesised in code the first time it is needed: no audio files
// ship. The audio layer asks for a clip by name and plays, mixes and loops it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

struct PcmClip {
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    bool empty() const { return samples.empty(); }
};

// Synthesises clip `name` (deterministic: the same name always gives the same samples).
// Unknown names give an empty clip.
PcmClip synthesizeClip(std::string_view name);

// Every name synthesizeClip knows: the music tracks bgm0..bgm8, then the effects.
const std::vector<std::string>& clipNames();

// Tempo and metre of a music track, so callers can align to its bars; empty for effects.
struct MusicMeter {
    double bpm = 0.0;
    int beatsPerBar = 0;
    int bars = 0;
};
std::optional<MusicMeter> musicMeter(std::string_view name);

}  // namespace vantor
