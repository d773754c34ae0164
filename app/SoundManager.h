#pragma once
// The music and effect switches, the music tracks of the menus and of each play mode, and the
// speed-up of the music when a game's limit runs low.
//
// The scene names the sources: "BGM" and "SFX" list object names (each with an AudioSource) in
// index order; "collectEffects" adds every other audio source of the scene to SFX, so the
// effects switch silences the board's own sounds too; "clickSound" names the SFX object played
// on every button click. Muting keeps a track playing silently, so switching music back on
// makes the current track audible at once.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace vantor {

class AudioSource;

class SoundManager : public Component {
public:
    static SoundManager* instance;
    static constexpr float kSpeedUpPitch = 1.05f;
    static constexpr int kMenuTrack = 0;
    static constexpr int kMasterMenuTrack = 2;
    static constexpr int kTimeAttackTrack = 8;
    static constexpr int kErrorEffect = 7;

    // The track of a game in `mission` (`freeModeBackground`: the board's background number,
    // drawn for the free mode); -1 when the mission has no music.
    static int gameTrack(int mission, int freeModeBackground);

    const char* className() const override { return "SoundManager"; }
    bool isManager() const override { return true; }
    void awake() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    void musicOn();
    void musicOff();
    void sfxOn();
    void sfxOff();
    void GameBGMPlay();
    void BGMPlay() { playTrack(kMenuTrack); }
    void BGMStop();
    void BGM1Play() { playTrack(1); }
    void BGM1Stop() { stopTrack(1); }
    void BGM2Play() { playTrack(2); }
    void BGM2Stop() { stopTrack(2); }
    void MasterMusic();
    void ErrorSfx();
    void BgmSpeedUp() { setMusicPitch(kSpeedUpPitch); }
    void BgmSpeedNormal() { setMusicPitch(1); }

    // Out-of-range indices are ignored (a scene with fewer tracks).
    void playTrack(int index);
    void stopTrack(int index);
    void playClick();

    // Scene properties.
    std::vector<std::string> bgmNames;
    std::vector<std::string> sfxNames;
    bool collectEffects = false;
    std::string clickSound;
    std::string musicChkName = "musicChk";
    std::string sfxChkName = "sfxChk";

    // The sources, found when the manager is created; they live as long as the scene.
    std::vector<AudioSource*> BGM;
    std::vector<AudioSource*> SFX;

private:
    void setMusicPitch(float pitch);
    void setSwitch(const std::vector<AudioSource*>& sources, bool on, int& recorded,
                   const std::string& check);
    std::string playingTracks() const;
    AudioSource* source(const std::string& name) const;
};

}  // namespace vantor
