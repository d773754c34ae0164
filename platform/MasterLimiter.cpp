#include "platform/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace vantor {

MasterLimiter::MasterLimiter(int sampleRate, float ceilingDb, float lookAheadSeconds,
                             float releaseSeconds)
    : ceiling_(std::pow(10.0f, ceilingDb / 20.0f)),
      target_(ceiling_ * 0.9999f),
      lookAhead_(std::max(1, static_cast<int>(std::lround(lookAheadSeconds * sampleRate)))),
      releaseStep_(1.0f - std::exp(-1.0f / std::max(1.0f, releaseSeconds * sampleRate))),
      delayed_(static_cast<size_t>(lookAhead_), 0.0f),
      needed_(static_cast<size_t>(lookAhead_) + 1, 1.0f),
      minQueue_(static_cast<size_t>(lookAhead_) + 1, 0),
      held_(static_cast<size_t>(lookAhead_), 1.0f),
      heldSum_(lookAhead_) {}

void MasterLimiter::process(float* samples, int count) {
    const int window = lookAhead_ + 1;
    for (int i = 0; i < count; ++i) {
        float in = samples[i];
        float magnitude = std::fabs(in);
        // A hair under the ceiling, so that rounding in the gain cannot lift a peak over it.
        float need = magnitude > target_ ? target_ / magnitude : 1.0f;

        // The smallest gain any sample of the coming look-ahead needs: a queue of indices whose
        // needed gains rise from front to back, so its front is the window's minimum.
        long long n = index_++;
        auto neededAt = [&](long long k) -> float& {
            return needed_[static_cast<size_t>(k % window)];
        };
        auto queued = [&](int k) -> long long& {
            return minQueue_[static_cast<size_t>((queueHead_ + k) % window)];
        };
        neededAt(n) = need;
        while (queueSize_ > 0 && neededAt(queued(queueSize_ - 1)) >= need)
            --queueSize_;
        queued(queueSize_++) = n;
        while (queued(0) < n - lookAhead_) {
            queueHead_ = (queueHead_ + 1) % window;
            --queueSize_;
        }
        float windowMin = neededAt(queued(0));

        // Down at once to what the window needs; back up to unity gradually.
        release_ = std::min(windowMin, release_ + (1.0f - release_) * releaseStep_);

        size_t slot = static_cast<size_t>(at_);
        heldSum_ += static_cast<double>(release_) - held_[slot];
        held_[slot] = release_;
        float gain = static_cast<float>(heldSum_ / lookAhead_);
        float out = delayed_[slot] * std::min(gain, 1.0f);
        delayed_[slot] = in;
        at_ = (at_ + 1) % lookAhead_;

        lastGain_ = gain;
        samples[i] = out;
    }
}

}  // namespace vantor
