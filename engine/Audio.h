#pragma once
// The sound output the engine plays clips through. Clips are named; the platform makes them.

#include <map>
#include <string>
#include <vector>

namespace vantor {

class Audio {
public:
    virtual ~Audio() = default;
    // Starts `clip`; returns a voice id (>= 0) or -1 when the clip is unknown.
    virtual int play(const std::string& clip, float volume, float pitch, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual void adjust(int voice, float volume, float pitch, bool muted) = 0;
    virtual bool isPlaying(int voice) const = 0;
    // Called once per frame on the main thread.
    virtual void frame() {}
};

// Audio for headless runs: nothing is heard, but voices play and stop like real ones (a
// one-shot clip ends after its frame, a looping one when stopped), and every start is recorded.
class HeadlessAudio : public Audio {
public:
    int play(const std::string& clip, float volume, float pitch, bool loop) override;
    void stop(int voice) override;
    void adjust(int voice, float volume, float pitch, bool muted) override;
    bool isPlaying(int voice) const override;
    void frame() override;

    struct Voice {
        std::string clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool muted = false;
        bool playing = true;
        int framesLeft = 2;
    };
    const Voice* voice(int id) const;
    const std::vector<std::string>& started() const { return started_; }

private:
    std::map<int, Voice> voices_;
    std::vector<std::string> started_;
    int next_ = 0;
};

}  // namespace vantor
