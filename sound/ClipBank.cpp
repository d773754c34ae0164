#include "sound/ClipBank.h"

#include <algorithm>

namespace vantor {

ClipBank::ClipBank() : worker_([this] { work(); }) {}

ClipBank::~ClipBank() {
    stop_ = true;
    worker_.join();
}

void ClipBank::work() {
    std::vector<std::string> names = clipNames();
    // Short effects before the long music tracks.
    std::stable_partition(names.begin(), names.end(),
                          [](const std::string& n) { return n.rfind("bgm", 0) != 0; });
    for (const auto& name : names) {
        if (stop_) return;
        auto clip = std::make_shared<const PcmClip>(synthesizeClip(name));
        std::lock_guard lock(mutex_);
        clips_[name] = std::move(clip);
    }
}

std::shared_ptr<const PcmClip> ClipBank::get(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

bool ClipBank::known(const std::string& name) const {
    const auto& names = clipNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace vantor
