/*
 * Makes clips on one worker thread and shares them through a map guarded by mutex_. work() first
 * makes the effects, then waits for music names that get() queues; a finished clip goes into the
 * map, where a later get() finds it. Callers hold a clip by shared_ptr, and its count tells
 * releaseUnusedMusic() which tracks are idle.
 */
#include "sound/ClipBank.h"

#include <algorithm>
#include <cmath>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vantor {

StoredClip StoredClip::from(const PcmClip& clip) {
    StoredClip stored;
    stored.sampleRate = clip.sampleRate;
    stored.samples.resize(clip.samples.size());
    // Clamped first so a loud sample can't overflow 16 bits: 2.0 becomes 32767 and -1.0 becomes
    // -32767.
    std::transform(clip.samples.begin(), clip.samples.end(), stored.samples.begin(), [](float s) {
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * kFullScale));
    });
    return stored;
}

ClipBank::ClipBank(Synthesizer synthesize) : synthesize_(synthesize), worker_([this] { work(); }) {}

// A clip being made is finished before the join returns; music still queued behind it is dropped.
ClipBank::~ClipBank() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void ClipBank::work() {
#ifdef __linux__
    // Synthesis is background work: the frames (the first one above all) come first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    for (const std::string& name : clipNames()) {
        if (isMusic(name)) continue;
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
        // Synthesis runs without the lock, so get() doesn't have to wait for it.
        auto clip = std::make_shared<const StoredClip>(StoredClip::from(synthesize_(name)));
        std::lock_guard lock(mutex_);
        clips_[name] = std::move(clip);
    }
    for (;;) {
        std::string name;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !musicWanted_.empty(); });
            if (stop_) return;
            // The name stays queued until its clip is stored, so a get() in the meantime doesn't
            // ask for it twice.
            name = musicWanted_.front();
        }
        auto clip = std::make_shared<const StoredClip>(StoredClip::from(synthesize_(name)));
        std::lock_guard lock(mutex_);
        musicWanted_.pop_front();
        clips_[name] = std::move(clip);
    }
}

std::shared_ptr<const StoredClip> ClipBank::get(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    if (isMusic(name) && known(name) &&
        std::find(musicWanted_.begin(), musicWanted_.end(), name) == musicWanted_.end()) {
        musicWanted_.push_back(name);
        wake_.notify_one();
    }
    return nullptr;
}

bool ClipBank::known(const std::string& name) const {
    const auto& names = clipNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void ClipBank::releaseUnusedMusic() {
    std::lock_guard lock(mutex_);
    for (auto it = clips_.begin(); it != clips_.end();) {
        // A count of 1 is the map's own reference; it can't rise here, since get() needs the same
        // lock.
        if (isMusic(it->first) && it->second.use_count() == 1) {
            it = clips_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t ClipBank::residentBytes() const {
    std::lock_guard lock(mutex_);
    size_t bytes = 0;
    for (const auto& [name, clip] : clips_)
        bytes += clip->bytes();
    return bytes;
}

}  // namespace vantor
