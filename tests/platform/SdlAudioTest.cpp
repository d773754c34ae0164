/*
 * Checks how many bytes of samples SdlAudio holds while a music track is played, switched off,
 * switched on and stopped. Effects stay resident throughout, and the track's bytes come and go on
 * top of them. Samples may arrive some frames after they are wanted, so the test runs frames until
 * the total fits; letting go is expected within one frame.
 */
#include "platform/SdlAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vantor {
namespace {

constexpr size_t kClipSamples = 4410;

// A quick stand-in for the synthesiser: a tenth of a second of every clip.
PcmClip quickClip(std::string_view) {
    PcmClip clip;
    clip.samples.assign(kClipSamples, 0.1f);
    return clip;
}

// Resident samples are counted as 16-bit values although quickClip fills in floats: 4410 * 2 =
// 8820 bytes for each effect.
size_t effectBytes() {
    size_t effects = 0;
    for (const std::string& name : clipNames())
        effects += ClipBank::isMusic(name) ? 0 : 1;
    return effects * kClipSamples * sizeof(int16_t);
}

// Runs frames (a few milliseconds apart) until the resident bytes are `bytes`.
bool framesUntil(SdlAudio& audio, size_t bytes) {
    for (int i = 0; i < 500; ++i) {
        audio.frame();
        // The match is exact, so holding too much fails just as holding too little does.
        if (audio.residentBytes() == bytes) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// The hint must come before the init, which picks the driver. Tests declare this ahead of SdlAudio
// so that it is destroyed after it.
struct DummyAudioDevice {
    DummyAudioDevice() {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    ~DummyAudioDevice() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
    bool ok = false;
};

TEST(SdlAudio, MusicSwitchedOffLetsGoOfItsSamplesAndComesBackWhenSwitchedOn) {
    DummyAudioDevice device;
    ASSERT_TRUE(device.ok) << SDL_GetError();
    SdlAudio audio(&quickClip);
    ASSERT_TRUE(audio.ok());
    const size_t track = kClipSamples * sizeof(int16_t);
    ASSERT_TRUE(framesUntil(audio, effectBytes())) << "no music is kept before it plays";

    int voice = audio.play("bgm2", 1, 1, true);
    ASSERT_TRUE(framesUntil(audio, effectBytes() + track));
    EXPECT_TRUE(audio.isPlaying(voice));

    // The last argument switches the voice off without stopping it.
    audio.adjust(voice, 1, 1, true);
    audio.frame();
    EXPECT_EQ(audio.residentBytes(), effectBytes());
    EXPECT_TRUE(audio.isPlaying(voice));  // it keeps its place

    audio.adjust(voice, 1, 1, false);
    EXPECT_TRUE(framesUntil(audio, effectBytes() + track));

    audio.stop(voice);
    audio.frame();
    EXPECT_EQ(audio.residentBytes(), effectBytes());
}

}  // namespace
}  // namespace vantor
