/*
 * Keeps a non-owning pointer to the installed video, which must stay alive until replaced or
 * cleared.
 */
#include "engine/RewardedVideo.h"

namespace vantor {
namespace {
RewardedVideo* installed = nullptr;
}

RewardedVideo& RewardedVideo::current() {
    static InstantRewardedVideo standIn;
    return installed ? *installed : standIn;
}

void RewardedVideo::install(RewardedVideo* video) {
    installed = video;
}

}  // namespace vantor
