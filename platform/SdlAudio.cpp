/*
 * Mixes clips into one mono float stream on SDL's audio thread while the game thread starts,
 * changes and ends voices. Both sides share the voice map, so the game side touches it only under
 * the device lock, which SDL also holds while the callback runs. A voice may start without its
 * clip; the per-frame update fetches the clip later, and the mixer skips the voice until then. The
 * mixer only marks voices as finished, and the per-frame update erases them.
 */
#include "platform/SdlAudio.h"

#include <algorithm>
#include <cstring>

#include "engine/Log.h"

namespace vantor {
namespace {
// A one-shot effect that is not ready within this many frames is dropped: heard late it
// would no longer match what happened on screen. Music waits as long as it takes.
constexpr int kEffectPatienceFrames = 10;
}  // namespace

// On failure the device stays 0 and the object remains usable, though silent. No format changes
// are allowed, so SDL converts if the hardware differs and the callback can rely on mono floats.
SdlAudio::SdlAudio(ClipBank::Synthesizer synthesize) : bank_(synthesize) {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::warning(std::string("no audio device: ") + SDL_GetError());
        return;
    }
    sampleRate_ = have.freq;
    // The device opens paused. The limiter and the rate must be in place before it is unpaused,
    // because the callback uses both.
    limiter_ = std::make_unique<MasterLimiter>(sampleRate_);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    // Closing stops the callback before the voices, limiter and bank it uses are destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudio::callback(void* self, Uint8* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    std::memset(stream, 0, static_cast<size_t>(length));
    audio->mix(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

void SdlAudio::mix(float* out, int frames) {
    for (auto& [id, v] : voices_) {
        if (v.done || !v.clip || v.clip->samples.empty()) continue;
        const auto& samples = v.clip->samples;
        // Clip samples to advance per output sample: a 22050 Hz clip at pitch 1 on a 44100 Hz
        // device moves 0.5 each time.
        double step = v.pitch * static_cast<double>(v.clip->sampleRate) / sampleRate_;
        // A muted voice that still has its clip keeps advancing, so it comes back at the right
        // place.
        float gain = v.muted ? 0.0f : v.volume;
        double size = static_cast<double>(samples.size());
        for (int i = 0; i < frames; ++i) {
            if (v.position >= size) {
                if (!v.loop) {
                    v.done = true;
                    break;
                }
                // Subtracting the length, not resetting to 0, keeps the fraction and so the loop's
                // timing.
                v.position -= size;
            }
            size_t at = static_cast<size_t>(v.position);
            // The last sample blends into the first one in a loop and into itself in a one-shot.
            // At position 2.25 the result is three quarters of sample 2 and one quarter of sample
            // 3.
            size_t next = at + 1 < samples.size() ? at + 1 : (v.loop ? 0 : at);
            float frac = static_cast<float>(v.position - static_cast<double>(at));
            float a = v.clip->at(at), b = v.clip->at(next);
            out[i] += gain * (a + (b - a) * frac);
            v.position += step;
        }
    }
    // Runs even with no voices, since the limiter still holds delayed samples to give out.
    limiter_->process(out, frames);
}

// Returns a voice id from 0 upwards, or -1 for an unknown clip; the other calls find no voice
// under -1 and do nothing.
int SdlAudio::play(const std::string& clip, float volume, float pitch, bool loop) {
    if (!bank_.known(clip)) {
        Log::warning("unknown sound clip '" + clip + "'");
        return -1;
    }
    Voice v;
    v.name = clip;
    v.clip = bank_.get(clip);
    v.volume = volume;
    v.pitch = pitch;
    v.loop = loop;
    SDL_LockAudioDevice(device_);
    int id = next_++;
    voices_[id] = std::move(v);
    SDL_UnlockAudioDevice(device_);
    return id;
}

void SdlAudio::stop(int voice) {
    SDL_LockAudioDevice(device_);
    voices_.erase(voice);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::adjust(int voice, float volume, float pitch, bool muted) {
    SDL_LockAudioDevice(device_);
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.volume = volume;
        it->second.pitch = pitch;
        it->second.muted = muted;
    }
    SDL_UnlockAudioDevice(device_);
}

bool SdlAudio::isPlaying(int voice) const {
    SDL_LockAudioDevice(device_);
    auto it = voices_.find(voice);
    bool playing = it != voices_.end() && !it->second.done;
    SDL_UnlockAudioDevice(device_);
    return playing;
}

void SdlAudio::frame() {
    SDL_LockAudioDevice(device_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // The mixer never runs without a device, so one-shots would otherwise stay in the map
        // forever.
        if (device_ == 0 && !v.loop) v.done = true;  // nothing plays without a device
        // Music switched off holds its place but not its samples; switched on, it is made
        // again and goes on from there.
        bool silentMusic = v.muted && ClipBank::isMusic(v.name);
        if (silentMusic) v.clip.reset();
        if (!v.clip && !v.done && !silentMusic) {
            v.clip = bank_.get(v.name);
            // The count grows only while the clip is missing: the eleventh update without it drops
            // the effect.
            if (!v.clip && !v.loop && ++v.waitFrames > kEffectPatienceFrames) v.done = true;
        }
        // Finished one-shots are forgotten; looping voices live until stopped.
        if (v.done && !v.loop) {
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    // Comes after the loop, when muted music has already given up its clips.
    bank_.releaseUnusedMusic();
    SDL_UnlockAudioDevice(device_);
}

}  // namespace vantor
