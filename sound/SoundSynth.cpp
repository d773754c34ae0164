/*
 * Turns a name into samples by searching the track table first and handing names it lacks to the
 * effect renderer. Listing and metre lookup read the same table. A new track therefore appears in
 * all three without a change here.
 */
#include "sound/SoundSynth.h"

#include "sound/EffectSynth.h"
#include "sound/MusicSynth.h"
#include "sound/SynthVoice.h"

namespace vantor {

PcmClip synthesizeClip(std::string_view name) {
    PcmClip clip;
    clip.sampleRate = synth::kSampleRate;
    // A name present in both lists would play as music.
    if (const synth::TrackSpec* track = synth::findTrack(name)) {
        clip.samples = synth::renderTrack(*track);
    } else {
        clip.samples = synth::renderEffect(name);
    }
    return clip;
}

const std::vector<std::string>& clipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const synth::TrackSpec& track : synth::musicTracks())
            all.emplace_back(track.name);
        for (std::string_view effect : synth::effectNames())
            all.emplace_back(effect);
        return all;
    }();
    return names;
}

std::optional<MusicMeter> musicMeter(std::string_view name) {
    const synth::TrackSpec* track = synth::findTrack(name);
    if (!track) return std::nullopt;
    return MusicMeter{track->bpm, track->beatsPerBar, track->bars};
}

}  // namespace vantor
