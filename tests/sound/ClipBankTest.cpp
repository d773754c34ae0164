#include "sound/ClipBank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vantor {
namespace {

std::atomic<int> musicMade{0};

// A quick stand-in for the synthesiser: one second of a level that names the clip.
PcmClip fakeClip(std::string_view name) {
    if (ClipBank::isMusic(std::string(name))) ++musicMade;
    PcmClip clip;
    clip.samples.assign(44100, ClipBank::isMusic(std::string(name)) ? 0.5f : -0.25f);
    return clip;
}

// Waits for the bank's worker. It runs at a lower priority than the frames, so on a busy
// machine (a parallel test run under sanitizers) it may take a while to be scheduled: the bound
// is only there to end a test whose worker never delivers.
std::shared_ptr<const StoredClip> waitFor(ClipBank& bank, const std::string& name) {
    for (int i = 0; i < 10000; ++i) {
        if (auto clip = bank.get(name)) return clip;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return nullptr;
}

// The effects are made in the order of clipNames(): when the last is ready, all are.
const std::string& lastEffect() {
    return clipNames().back();
}

TEST(StoredClip, KeepsSixteenBitSamplesClampedToFullScale) {
    PcmClip pcm;
    pcm.sampleRate = 22050;
    pcm.samples = {0.0f, 0.5f, -1.0f, 1.7f, -3.0f, 1e-5f};
    StoredClip stored = StoredClip::from(pcm);
    EXPECT_EQ(stored.sampleRate, 22050);
    EXPECT_EQ(stored.samples, (std::vector<int16_t>{0, 16384, -32767, 32767, -32767, 0}));
    EXPECT_EQ(stored.bytes(), 12u);
    EXPECT_NEAR(stored.at(1), 0.5f, 1.0f / 32767);
}

TEST(ClipBank, EffectsAreReadyWithoutAskingAndMusicIsMadeOnlyWhenAskedFor) {
    musicMade = 0;
    ClipBank bank(&fakeClip);
    ASSERT_NE(waitFor(bank, lastEffect()), nullptr);
    auto effect = bank.get("sfx_Combine");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->samples.size(), 44100u);
    EXPECT_EQ(musicMade, 0);
    size_t effectsOnly = bank.residentBytes();

    auto music = waitFor(bank, "bgm0");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(musicMade, 1);
    EXPECT_EQ(bank.residentBytes(), effectsOnly + 44100 * sizeof(int16_t));
    EXPECT_EQ(bank.get("no_such_clip"), nullptr);
}

TEST(ClipBank, MusicNobodyPlaysIsLetGoOfAndMadeAgainWhenAskedFor) {
    musicMade = 0;
    ClipBank bank(&fakeClip);
    ASSERT_NE(waitFor(bank, lastEffect()), nullptr);
    auto music = waitFor(bank, "bgm1");
    ASSERT_NE(music, nullptr);
    size_t playing = bank.residentBytes();
    bank.releaseUnusedMusic();
    EXPECT_EQ(bank.residentBytes(), playing);  // a voice still holds it
    music.reset();
    bank.releaseUnusedMusic();
    EXPECT_EQ(bank.residentBytes(), playing - 44100 * sizeof(int16_t));
    ASSERT_NE(waitFor(bank, "bgm1"), nullptr);
    EXPECT_EQ(musicMade, 2);
}

}  // namespace
}  // namespace vantor
