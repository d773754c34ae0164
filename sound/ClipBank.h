#pragma once
// The sound clips the game plays, kept as 16-bit samples. The effects are synthesised on a
// background thread at start-up, so they are ready at once; a music track is synthesised when
// it is first asked for and let go of as soon as no voice plays it, so only the music that is
// playing takes memory.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sound/SoundSynth.h"

namespace vantor {

// A clip as it is kept: mono 16-bit samples (half the memory of floats, and more than the
// synthesis needs).
struct StoredClip {
    static constexpr float kFullScale = 32767.0f;

    int sampleRate = 44100;
    std::vector<int16_t> samples;

    static StoredClip from(const PcmClip& clip);
    float at(size_t i) const { return static_cast<float>(samples[i]) * (1.0f / kFullScale); }
    size_t bytes() const { return samples.size() * sizeof(int16_t); }
};

class ClipBank {
public:
    // synthesize: makes a clip by name (the game's synthesiser; tests pass their own).
    using Synthesizer = PcmClip (*)(std::string_view name);
    explicit ClipBank(Synthesizer synthesize = &synthesizeClip);
    ~ClipBank();
    ClipBank(const ClipBank&) = delete;
    ClipBank& operator=(const ClipBank&) = delete;

    // The clip when it is ready; nullptr while it is still being made or when unknown. Asking
    // for a music track that is not kept starts making it.
    std::shared_ptr<const StoredClip> get(const std::string& name);
    bool known(const std::string& name) const;
    // Lets go of the music tracks nobody holds but the bank (call when voices have finished).
    void releaseUnusedMusic();
    // Bytes of samples kept now.
    size_t residentBytes() const;

    static bool isMusic(const std::string& name) { return name.rfind("bgm", 0) == 0; }

private:
    void work();

    Synthesizer synthesize_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, std::shared_ptr<const StoredClip>> clips_;
    std::deque<std::string> musicWanted_;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace vantor
