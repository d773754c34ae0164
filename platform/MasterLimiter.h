#pragma once
// A look-ahead peak limiter for the master mix. Many voices can start in the same frame (a
// swipe with six merges, the music on top); summed, they would go past full scale and the
// hard clamp would crackle. The limiter sees each peak a few milliseconds before it is heard
// and turns the whole mix down smoothly just enough that no sample passes the ceiling, then
// lets it back up over a short release.

#include <vector>

namespace vantor {

class MasterLimiter {
public:
    // `ceilingDb` is the highest level a sample may reach, in dB of full scale.
    explicit MasterLimiter(int sampleRate, float ceilingDb = -1.0f, float lookAheadSeconds = 0.003f,
                           float releaseSeconds = 0.08f);

    // Limits `count` samples in place. The output lags the input by latency() samples.
    void process(float* samples, int count);

    int latency() const { return lookAhead_; }
    float ceiling() const { return ceiling_; }
    // The gain applied to the last sample processed (1 when nothing was limited).
    float gain() const { return lastGain_; }

private:
    float ceiling_;
    float target_;
    int lookAhead_;
    float releaseStep_;  // the fraction of the distance back to unity gain recovered per sample

    // Ring buffers, all lookAhead_ + 1 long: the delayed input and the gains each sample needs.
    std::vector<float> delayed_;
    std::vector<float> needed_;
    // The monotonic queue of the smallest needed gain over the look-ahead window.
    std::vector<long long> minQueue_;
    int queueHead_ = 0, queueSize_ = 0;
    // The held, released gains of the last lookAhead_ samples and their running sum: averaging
    // them ramps the gain down over the look-ahead instead of stepping it.
    std::vector<float> held_;
    double heldSum_;
    float release_ = 1;
    int at_ = 0;
    long long index_ = 0;
    float lastGain_ = 1;
};

}  // namespace vantor
