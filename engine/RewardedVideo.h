#pragma once
// A rewarded advertising video: shown on request, it reports whether the player earned the
// reward and when it has closed. The advertising layer installs the real one; until then a
// stand-in reports "rewarded" and "closed" at once.

#include <functional>

namespace vantor {

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual void show(std::function<void()> rewarded, std::function<void()> closed) = 0;

    // The installed video, or the stand-in.
    static RewardedVideo& current();
    static void install(RewardedVideo* video);  // null: back to the stand-in
};

// The stand-in: every video is watched to the end.
class InstantRewardedVideo final : public RewardedVideo {
public:
    void show(std::function<void()> rewarded, std::function<void()> closed) override {
        if (rewarded) rewarded();
        if (closed) closed();
    }
};

}  // namespace vantor
