#include "app/LoadingSceneManager.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

constexpr float kFrame = 0.02f;

TEST(LoadingSceneManager, AReadyLoadFillsTheBarAndActivatesExactlyWhenFull) {
    float fill = 0, timer = 0;
    int frames = 0;
    LoadingSceneManager::Step step;
    do {
        step = LoadingSceneManager::advance(fill, 0.9f, timer, kFrame);
        EXPECT_GE(step.fill, fill);
        fill = step.fill;
        timer = step.timer;
        ++frames;
    } while (!step.activate && frames < 1000);
    EXPECT_EQ(fill, 1.0f);
    // The factor reaches 1 after one second of frames at the latest; the fill rounds to exactly
    // 1 somewhat earlier, and the screen shows the bar moving for most of that second.
    EXPECT_LE(frames, 50);
    EXPECT_GE(frames, 30);
}

TEST(LoadingSceneManager, BelowReadyTheBarFollowsTheProgressAndItsTimerRestarts) {
    struct Case {
        float fill, progress, timer;
        float wantFill, wantTimer;
    };
    const Case cases[] = {
        {0, 0.5f, 0, 0.01f, 0.02f},       // a small step towards the progress
        {0, 0.5f, 0.98f, 0.5f, 0},        // the factor reaches 1: at the progress, timer restarts
        {0.5f, 0.5f, 0.3f, 0.5f, 0},      // already there
        {0.2f, 0.4f, 0.48f, 0.3f, 0.5f},  // half way
    };
    for (const Case& c : cases) {
        auto step = LoadingSceneManager::advance(c.fill, c.progress, c.timer, kFrame);
        EXPECT_NEAR(step.fill, c.wantFill, 1e-6f);
        EXPECT_NEAR(step.timer, c.wantTimer, 1e-6f);
        EXPECT_FALSE(step.activate);
    }
}

}  // namespace
}  // namespace vantor
