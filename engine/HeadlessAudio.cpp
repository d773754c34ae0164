/*
 * Stands in for sound output by bookkeeping alone: play() records a voice under a new id, the
 * other calls look it up, and frame() ages the voices and removes those that are over. Unknown ids
 * are ignored.
 */
#include "engine/Audio.h"

namespace vantor {

int HeadlessAudio::play(const std::string& clip, float volume, float pitch, bool loop) {
    int id = next_++;
    // The 2 is the frames left: a voice that does not loop survives one frame() call and is
    // removed by the second.
    voices_[id] = Voice{clip, volume, pitch, loop, false, true, 2};
    started_.push_back(clip);
    return id;
}

void HeadlessAudio::stop(int voice) {
    auto it = voices_.find(voice);
    // Only marked here; voice() still finds it until the next frame() erases it.
    if (it != voices_.end()) it->second.playing = false;
}

void HeadlessAudio::adjust(int voice, float volume, float pitch, bool muted) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    it->second.pitch = pitch;
    it->second.muted = muted;
}

bool HeadlessAudio::isPlaying(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
}

void HeadlessAudio::frame() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (v.playing && !v.loop && --v.framesLeft <= 0) v.playing = false;
        if (!v.playing) {
            // erase returns the following element, so the loop must not advance again.
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

const HeadlessAudio::Voice* HeadlessAudio::voice(int id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace vantor
