#pragma once
// Plays clips through one SDL audio device with a small software mixer: per voice volume,
// pitch (resampled), mute and loop, and a limiter on the sum. A voice whose clip is still being
// synthesised waits and starts as soon as it is ready; music nobody plays is let go of.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "platform/MasterLimiter.h"
#include "sound/ClipBank.h"

namespace vantor {

class SdlAudio : public Audio {
public:
    // synthesize: how clips are made (the game's synthesiser; tests pass a quick one).
    explicit SdlAudio(ClipBank::Synthesizer synthesize = &synthesizeClip);
    ~SdlAudio() override;
    bool ok() const { return device_ != 0; }

    int play(const std::string& clip, float volume, float pitch, bool loop) override;
    void stop(int voice) override;
    void adjust(int voice, float volume, float pitch, bool muted) override;
    bool isPlaying(int voice) const override;
    void frame() override;
    // Bytes of sound samples kept now.
    size_t residentBytes() const { return bank_.residentBytes(); }

private:
    struct Voice {
        std::string name;
        std::shared_ptr<const StoredClip> clip;
        double position = 0;
        float volume = 1;
        float pitch = 1;
        bool muted = false;
        bool loop = false;
        bool done = false;
        int waitFrames = 0;
    };
    static void callback(void* self, Uint8* stream, int length);
    void mix(float* out, int frames);

    ClipBank bank_;
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<MasterLimiter> limiter_;  // made when the device is open, at its rate
    int sampleRate_ = 44100;
    std::map<int, Voice> voices_;
    int next_ = 0;
};

}  // namespace vantor
