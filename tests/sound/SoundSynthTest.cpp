// Checks the synthesised sounds analytically, since nobody can listen in a test: level and range,
// clean loop points, tracks and effects that differ from each other, and merge notes that rise.
//
// A full music track takes seconds under the sanitizers, so the music checks render tracks'
// own table entries shortened to a bar or a few; one track is checked at full length, and the
// loop check runs on three tracks that between them have the longest echoes, three beats to
// the bar, swing and the drum kit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sound/MusicSynth.h"
#include "sound/SoundSynth.h"

namespace vantor {
namespace {

constexpr double kRate = 44100.0;

double rmsOf(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s)
        sum += double(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / s.size());
}

double dbfs(double rms) {
    return 20.0 * std::log10(std::max(rms, 1e-12));
}

void expectWellFormed(const std::string& name, const std::vector<float>& s, double minDbfs) {
    ASSERT_FALSE(s.empty()) << name;
    auto bad = std::find_if(s.begin(), s.end(),
                            [](float v) { return !std::isfinite(v) || std::abs(v) > 1.0f; });
    EXPECT_TRUE(bad == s.end()) << name << " has a sample outside [-1, 1] at " << (bad - s.begin());
    EXPECT_GT(dbfs(rmsOf(s)), minDbfs) << name << " is too quiet";
}

// Energy of the clip in half-octave bands from 63 Hz to 16 kHz (RBJ band-pass filters), in dB
// relative to the total: a coarse spectral fingerprint.
std::vector<double> bandProfile(const std::vector<float>& s) {
    std::vector<double> profile;
    for (double centre = 63.0; centre < 16500.0; centre *= std::sqrt(2.0)) {
        double w = 2.0 * M_PI * centre / kRate, alpha = std::sin(w) / (2.0 * 1.41);
        double a0 = 1 + alpha, b0 = alpha / a0, b2 = -alpha / a0;
        double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0, energy = 1e-12;
        for (float x : s) {
            double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            energy += y * y;
        }
        profile.push_back(energy);
    }
    double total = 0.0;
    for (double e : profile)
        total += e;
    for (double& e : profile)
        e = 10.0 * std::log10(e / total);
    return profile;
}

// How strongly each of the twelve pitch classes sounds (C4 to B6, Goertzel filters over short
// blocks), as a unit vector: the harmony and key of a passage.
std::vector<double> chroma(const std::vector<float>& s) {
    std::vector<double> classes(12, 0.0);
    const size_t block = 4096;
    for (int midi = 60; midi < 96; ++midi) {
        double w = 2.0 * M_PI * 440.0 * std::pow(2.0, (midi - 69) / 12.0) / kRate;
        double c = 2.0 * std::cos(w);
        for (size_t b = 0; b + block <= s.size(); b += block) {
            double s1 = 0.0, s2 = 0.0;
            for (size_t k = b; k < b + block; ++k) {
                double s0 = s[k] + c * s1 - s2;
                s2 = s1, s1 = s0;
            }
            classes[midi % 12] += s1 * s1 + s2 * s2 - c * s1 * s2;
        }
    }
    double norm = 0.0;
    for (double v : classes)
        norm += v * v;
    for (double& v : classes)
        v /= std::sqrt(norm);
    return classes;
}

double profileDistanceDb(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum / a.size());
}

// No click at the loop point: the jump from the last sample to the first is no bigger than the
// jumps right around it.
void expectNoClickAtLoop(const std::string& name, const std::vector<float>& s) {
    const size_t n = s.size(), window = 2048;
    ASSERT_GT(n, 2 * window) << name;
    float nearby = 0.0f;
    for (size_t i = 1; i < window; ++i) {
        nearby = std::max(nearby, std::abs(s[i] - s[i - 1]));
        nearby = std::max(nearby, std::abs(s[n - i] - s[n - i - 1]));
    }
    EXPECT_LE(std::abs(s.front() - s.back()), nearby + 1e-4f) << name << ": click at the loop";
}

std::vector<std::string> trackNames() {
    std::vector<std::string> names;
    for (const std::string& name : clipNames())
        if (musicMeter(name)) names.push_back(name);
    return names;
}

std::vector<float> shortenedTrack(const std::string& name, int bars) {
    synth::TrackSpec track = *synth::findTrack(name);
    track.bars = bars;
    return synth::renderTrack(track);
}

TEST(SoundSynth, NamesCoverTheNineTracksTheEffectsAndTheMergeNotes) {
    const std::vector<std::string>& names = clipNames();
    std::vector<std::string> tracks = trackNames();
    ASSERT_EQ(tracks.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(tracks[i], "bgm" + std::to_string(i));
    for (const char* required :
         {"sfx_move", "sfx_Combine", "sfx_cantmove", "sfx_AD", "sfx_start", "sfx_warning",
          "sfx_10sec", "sfx_clear", "sfx_fail", "sfx_coin", "doremi0", "doremi8"})
        EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required;
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "duplicate name";
    EXPECT_TRUE(synthesizeClip("no_such_clip").empty());
    EXPECT_FALSE(musicMeter("sfx_move").has_value());
}

TEST(SoundSynth, SameNameGivesTheSameSamples) {
    // sfx_summon scatters randomly timed sparkles, so it would expose an unseeded generator.
    PcmClip a = synthesizeClip("sfx_summon"), b = synthesizeClip("sfx_summon");
    EXPECT_EQ(a.sampleRate, 44100);
    EXPECT_EQ(a.samples, b.samples);
}

TEST(SoundSynth, EffectsAreShortAudibleAndDistinct) {
    struct Effect {
        std::string name;
        size_t length;
        std::vector<double> profile;
    };
    std::vector<Effect> effects;
    for (const std::string& name : clipNames()) {
        if (musicMeter(name)) continue;
        PcmClip clip = synthesizeClip(name);
        expectWellFormed(name, clip.samples, -40.0);
        double seconds = clip.samples.size() / kRate;
        EXPECT_GE(seconds, 0.05) << name;
        EXPECT_LE(seconds, 1.5) << name;
        EXPECT_LT(std::abs(clip.samples.back()), 0.01f) << name << " ends with a click";
        if (name.rfind("sfx_", 0) == 0)
            effects.push_back({name, clip.samples.size(), bandProfile(clip.samples)});
    }
    // Two effects are told apart by length or by where their energy lies in the spectrum.
    for (size_t i = 0; i < effects.size(); ++i) {
        for (size_t j = i + 1; j < effects.size(); ++j) {
            const Effect &a = effects[i], &b = effects[j];
            double lengthRatio =
                double(std::max(a.length, b.length)) / std::min(a.length, b.length);
            double distance = profileDistanceDb(a.profile, b.profile);
            EXPECT_TRUE(lengthRatio > 1.05 || distance > 2.0)
                << a.name << " and " << b.name << " sound alike (" << distance << " dB apart)";
        }
    }
}

// A phone speaker plays almost nothing below 300-400 Hz: a buzz with its energy at 100-120 Hz
// would be felt on headphones and missed on a phone. Its harmonics carry it there, and the ear
// still hears the low pitch from them.
TEST(SoundSynth, TheCantMoveBuzzIsHeardOnAPhoneSpeaker) {
    std::vector<float> buzz = synthesizeClip("sfx_cantmove").samples;
    std::vector<double> profile = bandProfile(buzz);
    double above = 0.0, low = 0.0;
    for (size_t band = 0; band < profile.size(); ++band) {
        double centre = 63.0 * std::pow(std::sqrt(2.0), static_cast<double>(band));
        double share = std::pow(10.0, profile[band] / 10.0);
        if (centre >= 400.0) above += share;
        if (centre >= 88.0 && centre <= 126.0) low += share;
    }
    EXPECT_GT(above, 0.4) << "share of the buzz above 400 Hz";
    EXPECT_GT(low, 0.05) << "share of the buzz at its 100-120 Hz pitch";
}

// Spawning happens after every move, so its sound sits under the others: short and soft.
TEST(SoundSynth, TheSpawnSoundIsShortAndSofterThanAMerge) {
    std::vector<float> spawn = synthesizeClip("sfx_spawn").samples;
    expectWellFormed("sfx_spawn", spawn, -40.0);
    EXPECT_LE(spawn.size(), static_cast<size_t>(0.15 * kRate));
    std::vector<float> merge = synthesizeClip("sfx_Combine").samples;
    EXPECT_LT(dbfs(rmsOf(spawn)), dbfs(rmsOf(merge)) - 3.0);
}

TEST(SoundSynth, MergeNotesClimbTheCMajorScaleFromC5) {
    static constexpr int kSemitones[9] = {0, 2, 4, 5, 7, 9, 11, 12, 14};
    double previous = 0.0;
    for (int i = 0; i < 9; ++i) {
        std::string name = "doremi" + std::to_string(i);
        PcmClip clip = synthesizeClip(name);
        expectWellFormed(name, clip.samples, -30.0);
        EXPECT_NEAR(clip.samples.size() / kRate, 0.6, 0.1) << name;
        // Autocorrelation over 40 ms after the mallet strike; the first lag that comes close to
        // the best one is the period (later peaks are its multiples).
        const size_t from = 441, span = 1764;
        ASSERT_GT(clip.samples.size(), from + span + 200);
        std::vector<double> corr(120, 0.0);
        for (size_t lag = 20; lag < corr.size(); ++lag)
            for (size_t k = from; k < from + span; ++k)
                corr[lag] += double(clip.samples[k]) * clip.samples[k + lag];
        double best = *std::max_element(corr.begin(), corr.end());
        size_t lag = 21;
        while (lag + 1 < corr.size() && !(corr[lag] > 0.85 * best && corr[lag] >= corr[lag - 1] &&
                                          corr[lag] >= corr[lag + 1]))
            ++lag;
        // Parabolic interpolation of the peak for sub-sample accuracy.
        double d =
            0.5 * (corr[lag - 1] - corr[lag + 1]) / (corr[lag - 1] - 2 * corr[lag] + corr[lag + 1]);
        double hz = kRate / (lag + d);
        double expected = 523.25 * std::pow(2.0, kSemitones[i] / 12.0);
        EXPECT_NEAR(hz / expected, 1.0, 0.015) << name << " sounds at " << hz << " Hz";
        EXPECT_GT(hz, previous) << name << " does not rise";
        previous = hz;
    }
}

TEST(SoundSynth, TrackTablesGiveLoopsOfSixteenToThirtyTwoSeconds) {
    for (const std::string& name : trackNames()) {
        MusicMeter m = *musicMeter(name);
        double seconds = m.bars * m.beatsPerBar * 60.0 / m.bpm;
        EXPECT_GE(seconds, 16.0) << name;
        EXPECT_LE(seconds, 32.0) << name;
    }
    EXPECT_GE(musicMeter("bgm8")->bpm, 130.0) << "time attack drives faster than the rest";
}

TEST(SoundSynth, FullTrackLoopsOnAWholeNumberOfBarsAtAModerateLevel) {
    PcmClip clip = synthesizeClip("bgm0");
    expectWellFormed("bgm0", clip.samples, -40.0);
    MusicMeter m = *musicMeter("bgm0");
    double bars = clip.samples.size() / (kRate * 60.0 / m.bpm * m.beatsPerBar);
    EXPECT_NEAR(bars, m.bars, 0.002);
    EXPECT_NEAR(dbfs(rmsOf(clip.samples)), -12.0, 3.0);
    expectNoClickAtLoop("bgm0", clip.samples);
}

class TrackLoop : public testing::TestWithParam<std::string> {};

// Played twice in a row, a seamless loop cannot be told from the music going on: a two-bar loop
// of a track must equal each half of the same music rendered as a four-bar loop. Notes ringing
// over the end, echoes and reverb must all come round to the start for that to hold.
TEST_P(TrackLoop, LoopPlayedTwiceEqualsTheMusicGoingOn) {
    synth::TrackSpec track = *synth::findTrack(GetParam());
    track.progression.resize(2);
    track.form = "A";
    track.bars = 2;
    std::vector<float> once = synth::renderTrack(track);
    track.bars = 4;
    std::vector<float> twice = synth::renderTrack(track);
    expectWellFormed(GetParam(), twice, -40.0);
    EXPECT_NEAR(dbfs(rmsOf(twice)), -12.0, 3.0) << GetParam();
    expectNoClickAtLoop(GetParam(), once);
    ASSERT_EQ(twice.size(), 2 * once.size());
    float worst = 0.0f;
    size_t worstAt = 0;
    for (size_t i = 0; i < twice.size(); ++i) {
        float d = std::abs(twice[i] - once[i % once.size()]);
        if (d > worst) worst = d, worstAt = i;
    }
    EXPECT_LT(worst, 1e-3f) << GetParam() << " differs at " << worstAt / kRate << " s";
}

INSTANTIATE_TEST_SUITE_P(SoundSynth, TrackLoop, testing::Values("bgm5", "bgm7", "bgm8"),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

TEST(SoundSynth, TracksAreInRangeAndDifferInHarmonyOrTimbre) {
    std::vector<std::string> names = trackNames();
    std::vector<std::vector<double>> profiles, harmonies;
    for (const std::string& name : names) {
        std::vector<float> bar = shortenedTrack(name, 1);
        expectWellFormed(name, bar, -40.0);
        EXPECT_NEAR(dbfs(rmsOf(bar)), -12.0, 3.0) << name;
        profiles.push_back(bandProfile(bar));
        harmonies.push_back(chroma(bar));
    }
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = i + 1; j < names.size(); ++j) {
            double timbre = profileDistanceDb(profiles[i], profiles[j]);
            double cosine = 0.0;
            for (int k = 0; k < 12; ++k)
                cosine += harmonies[i][k] * harmonies[j][k];
            EXPECT_TRUE(timbre > 2.0 || 1.0 - cosine > 0.1)
                << names[i] << " and " << names[j] << " are " << timbre << " dB and "
                << 1.0 - cosine << " in harmony apart";
        }
    }
}

}  // namespace
}  // namespace vantor
