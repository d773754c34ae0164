/*
 * Finds a scene's audio sources when the manager wakes, then plays, stops, mutes and pitches them
 * by list and index. The on/off state lives in DataController's game data: awake() applies it to
 * the sources, and the four switch methods write it back together with the check marks. Scene
 * events and scripts reach the methods through the handlers bound in describe(), while other code
 * uses the static instance. The lists hold plain pointers to sources owned by the scene, so they
 * are valid only between awake() and onDestroy().
 */
#include "app/SoundManager.h"

#include <algorithm>

#include "app/DataController.h"
#include "app/RunningGame.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/FieldTable.h"
#include "engine/Log.h"
#include "engine/SceneHelpers.h"
#include "engine/Widgets.h"
#include "rules/MissionCodes.h"

namespace vantor {

// Set by awake() and cleared by onDestroy(), so users must test it for null.
SoundManager* SoundManager::instance = nullptr;

// A campaign mission's number is itself the track index. For kVantor the background number is
// passed through unchanged, including -1 when there is none, which playTrack() ignores.
int SoundManager::gameTrack(int mission, int freeModeBackground) {
    using M = MissionCode;
    if (mission == M::kPractice || mission == M::kMoveMode || mission == M::kTimeMode)
        return kMenuTrack;
    if (mission == M::kTimeAttack) return kTimeAttackTrack;
    if (M::isCampaign(mission)) return mission;
    if (mission == M::kVantor) return freeModeBackground;
    return -1;
}

// Returns null both when the object is missing and when it has no AudioSource; the same warning
// covers the two cases.
AudioSource* SoundManager::source(const std::string& name) const {
    GameObject* o = sceneObject(engine(), name);
    AudioSource* audio = o ? o->getComponent<AudioSource>() : nullptr;
    if (!audio) Log::warning("SoundManager: no audio source named " + name);
    return audio;
}

void SoundManager::awake() {
    instance = this;
    BGM.clear();
    SFX.clear();
    for (const auto& name : bgmNames) {
        // A name without a source is skipped, not stored as null, so the loops need no null checks
        // but later entries move down one index.
        if (AudioSource* s = source(name)) BGM.push_back(s);
    }
    for (const auto& name : sfxNames) {
        if (AudioSource* s = source(name)) SFX.push_back(s);
    }
    if (collectEffects) {
        for (const auto& o : scene().objects()) {
            for (const auto& c : o->components()) {
                auto* s = dynamic_cast<AudioSource*>(c.get());
                // Sources already listed are left out, so the effects switch does not mute the
                // music and no effect is entered twice. Collected sources go after the named ones,
                // whose indices stay as they were.
                if (!s || std::count(BGM.begin(), BGM.end(), s) ||
                    std::count(SFX.begin(), SFX.end(), s))
                    continue;
                SFX.push_back(s);
            }
        }
    }
    GameData& data = DataController::Instance().gameData();
    // Only 1 counts as on. Another value, say 2, takes the off branch, and musicOff() then stores
    // 0 in the record.
    if (data.music == 1) {
        musicOn();
    } else {
        musicOff();
    }
    if (data.sound == 1) {
        sfxOn();
    } else {
        sfxOff();
    }
}

void SoundManager::onDestroy() {
    // Another manager may have woken before this one is destroyed; the test keeps this one from
    // clearing the newer pointer.
    if (instance == this) instance = nullptr;
    BGM.clear();
    SFX.clear();
}

// One switch: its sources audible or muted, the record's flag, and its check mark.
void SoundManager::setSwitch(const std::vector<AudioSource*>& sources, bool on, int& recorded,
                             const std::string& check) {
    for (AudioSource* s : sources)
        s->setMute(!on);
    // recorded refers to the field in the game data, so the assignment updates the record in
    // memory. This method does not itself save it.
    recorded = on ? 1 : 0;
    showObject(engine(), check, on);
}

void SoundManager::musicOn() {
    setSwitch(BGM, true, DataController::Instance().gameData().music, musicChkName);
}

void SoundManager::musicOff() {
    setSwitch(BGM, false, DataController::Instance().gameData().music, musicChkName);
}

void SoundManager::sfxOn() {
    setSwitch(SFX, true, DataController::Instance().gameData().sound, sfxChkName);
}

void SoundManager::sfxOff() {
    setSwitch(SFX, false, DataController::Instance().gameData().sound, sfxChkName);
}

void SoundManager::playTrack(int index) {
    if (index >= 0 && index < static_cast<int>(BGM.size())) BGM[index]->play();
}

void SoundManager::stopTrack(int index) {
    if (index >= 0 && index < static_cast<int>(BGM.size())) BGM[index]->stop();
}

void SoundManager::BGMStop() {
    // Stops the tracks, unlike musicOff(), which only mutes them; after this one has to be played
    // again.
    for (AudioSource* s : BGM)
        s->stop();
}

// Starts the mission's track without stopping others, so a caller that wants the menu music to end
// must stop it separately.
void SoundManager::GameBGMPlay() {
    int mission = DataController::Instance().gameData().mission;
    // Stays -1 when the free mode has no running game, and then no track starts.
    int background = -1;
    if (mission == MissionCode::kVantor) {
        // The free mode plays the track of the board's background, drawn at game start.
        if (RunningGame::current) background = RunningGame::current->background();
    }
    playTrack(gameTrack(mission, background));
}

// Swaps between the menu track (0) and the master menu track (2) according to the mastermenu flag,
// stopping one before starting the other. Other tracks are left alone.
void SoundManager::MasterMusic() {
    if (DataController::Instance().gameData().mastermenu == 1) {
        stopTrack(kMenuTrack);
        playTrack(kMasterMenuTrack);
    } else {
        stopTrack(kMasterMenuTrack);
        playTrack(kMenuTrack);
    }
}

void SoundManager::ErrorSfx() {
    if (kErrorEffect < static_cast<int>(SFX.size())) SFX[kErrorEffect]->stop();
}

void SoundManager::setMusicPitch(float pitch) {
    // Applies to tracks that are not playing too, so one started later has the same pitch.
    for (AudioSource* s : BGM)
        s->setPitch(pitch);
}

void SoundManager::playClick() {
    // The sound is found by object name, not through SFX. The effects switch reaches it only if
    // its source was listed or collected.
    if (!clickSound.empty()) playObjectSound(engine(), clickSound);
}

// Gives indices joined by commas: tracks 0 and 2 playing yield "0,2", and "none" stands for an
// empty list.
std::string SoundManager::playingTracks() const {
    std::string list;
    for (size_t i = 0; i < BGM.size(); ++i) {
        if (!BGM[i]->isPlaying()) continue;
        if (!list.empty()) list += ',';
        list += std::to_string(i);
    }
    return list.empty() ? "none" : list;
}

void SoundManager::describe(Binder& b) {
    // Scene events use these strings, as in "SoundManager.BGMPlay", so renaming one breaks the
    // scenes that refer to it.
    b.handler("musicOn", [this] { musicOn(); });
    b.handler("musicOff", [this] { musicOff(); });
    b.handler("sfxOn", [this] { sfxOn(); });
    b.handler("sfxOff", [this] { sfxOff(); });
    b.handler("GameBGMPlay", [this] { GameBGMPlay(); });
    b.handler("BGMPlay", [this] { BGMPlay(); });
    b.handler("BGMStop", [this] { BGMStop(); });
    b.handler("BGM1Play", [this] { BGM1Play(); });
    b.handler("BGM1Stop", [this] { BGM1Stop(); });
    b.handler("BGM2Play", [this] { BGM2Play(); });
    b.handler("BGM2Stop", [this] { BGM2Stop(); });
    b.handler("MasterMusic", [this] { MasterMusic(); });
    b.handler("ErrorSfx", [this] { ErrorSfx(); });
    b.handler("BgmSpeedUp", [this] { BgmSpeedUp(); });
    b.handler("BgmSpeedNormal", [this] { BgmSpeedNormal(); });

    // What scripts check: which tracks play (muted or not), the mute states and the pitch.
    FieldTable& f = b.fields();
    auto isMuted = [](const AudioSource* source) { return source->mute(); };
    f.addReadOnly("playingTracks", [this] { return playingTracks(); });
    f.addReadOnly("musicMuted", [this, isMuted] {
        // all_of is true for an empty list, so without the first test a scene with no tracks would
        // report muted music.
        return FieldTable::format(!BGM.empty() && std::all_of(BGM.begin(), BGM.end(), isMuted));
    });
    f.addReadOnly("sfxMuted", [this, isMuted] {
        return FieldTable::format(!SFX.empty() && std::all_of(SFX.begin(), SFX.end(), isMuted));
    });
    // The first track can speak for all because setMusicPitch() gives them the same pitch; 1.0 is
    // reported when there are none.
    f.addReadOnly("pitch",
                  [this] { return FieldTable::format(BGM.empty() ? 1.0f : BGM[0]->pitch()); });
    f.addReadOnly("bgmCount", [this] { return FieldTable::format(static_cast<int>(BGM.size())); });
    f.addReadOnly("sfxCount", [this] { return FieldTable::format(static_cast<int>(SFX.size())); });
    f.addReadOnly("errorEffect", [this] {
        return kErrorEffect < static_cast<int>(SFX.size()) ? SFX[kErrorEffect]->clip
                                                           : std::string();
    });
}

}  // namespace vantor
