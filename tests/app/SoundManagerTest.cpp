/*
 * Checks which background track a mission gets and how a scene's effect sources are gathered and
 * muted. The scene test writes its own small scene through ShellFixture and inspects the
 * SoundManager once the first frame has run.
 */
#include "app/SoundManager.h"

#include <gtest/gtest.h>

#include "engine/Widgets.h"
#include "tests/app/ShellFixture.h"

namespace vantor {
namespace {

TEST(SoundManagerGameTrack, EachModeHasItsTrack) {
    struct Case {
        int mission, background, track;
    };
    // Mission 7 appears with two backgrounds because its track follows that argument; -1 means the
    // mission has no track.
    const Case cases[] = {{100, 5, 0}, {200, 5, 0}, {300, 5, 0}, {400, 5, 8},
                          {1, 5, 1},   {6, 5, 6},   {7, 5, 5},   {7, 0, 0},
                          {0, 5, -1},  {8, 5, -1},  {500, 5, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(SoundManager::gameTrack(c.mission, c.background), c.track)
            << "mission " << c.mission;
    }
}

TEST(SoundManagerSources, CollectsTheScenesOtherEffectsAndMutesThemWithTheSwitch) {
    testing::ShellFixture shell;
    shell.writeScene("s", R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "bgm0", "loop": true}]},
        {"name": "Click", "components": [{"type": "AudioSource", "clip": "sfx_button"}]},
        {"name": "BoardSound", "components": [{"type": "AudioSource", "clip": "sfx_move"}]},
        {"name": "Sound", "components": [{"type": "SoundManager", "BGM": ["Music"],
            "SFX": ["Click"], "collectEffects": true}]}
    ]})");
    // Must precede open, whose first frame starts the components; the board source is then
    // expected to be muted already.
    shell.record().sound = 0;
    shell.open("s");
    SoundManager* sound = SoundManager::instance;
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->SFX.size(), 2u);
    auto* board = shell.engine->findAny("BoardSound")->getComponent<AudioSource>();
    // Click is listed in SFX and keeps index 0; BoardSound is collected behind it. Music stays
    // out, since it is listed as BGM, hence a size of 2.
    EXPECT_EQ(sound->SFX[1], board);
    EXPECT_TRUE(board->mute());
    sound->sfxOn();
    EXPECT_FALSE(board->mute());
    EXPECT_FALSE(sound->BGM[0]->mute());
}

}  // namespace
}  // namespace vantor
