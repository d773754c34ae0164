#pragma once
// Every sound clip of the game, synthesised on a background thread at start-up (effects
// first, so they are ready at once; music follows). Clips become available one by one.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sound/SoundSynth.h"

namespace vantor {

class ClipBank {
public:
    ClipBank();
    ~ClipBank();
    ClipBank(const ClipBank&) = delete;
    ClipBank& operator=(const ClipBank&) = delete;

    // The clip when it is ready; nullptr while it is still being made or when unknown.
    std::shared_ptr<const PcmClip> get(const std::string& name) const;
    bool known(const std::string& name) const;

private:
    void work();

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const PcmClip>> clips_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace vantor
