#pragma once
// The player's best results, loaded from the backend every time the menu or Game scene starts:
// shows the best of the current selection, sends a new record when a cleared game reaches it,
// keeps the best combo, opens the menu's modes as the bests grow, and writes the key set of a
// new account, only the keys the backend does not hold yet (then hands back to the login). One
// lives in the title, menu and Game scenes; the title scene's only writes a new account's keys.
//
// The load: ScoreLoad (player data) -> GetScore (statistics of a linked account, the guest's
// ranked player data) -> the load check, which refreshes the menu or reveals the board. A scene
// whose load cannot run or fails is revealed all the same, after the check's short wait.
//
// A new record is kept in the save record, for the account it belongs to, until the backend has
// it; it is written only once the records have loaded, and only over a lower value read from
// the backend just before. A write that fails shows the error panel; a later ScoreSave or
// scene start sends it, while it still beats the loaded best.
//
// Widgets found by name: HighScoreTxt; in the menu the lock covers Movebutton, Timebutton,
// Attackbutton and the notices MoveOpenUI, TimeOpenUI. UnlockManager's StartUI,
// UnlockMasterBtn and MasterOpenUI are reached through it, and skipped while it is absent, as
// are AchieveManager and MissionUIManager.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/SceneReveal.h"
#include "board/BestScores.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "online/AccountFollowers.h"
#include "progression/ScoreRecords.h"

namespace vantor {

struct BackendError;

class ScoreManager : public Component,
                     public BestScores,
                     public RecordsLoader,
                     public RevealHolder {
public:
    static ScoreManager* instance;
    // The load check looks at the load this often, and a scene that cannot load waits as long.
    static constexpr double kCheckSeconds = 0.1;
    // The pause between the last key of a new account and the login going on.
    static constexpr double kHandBackSeconds = 2.0;

    const char* className() const override { return "ScoreManager"; }
    bool isManager() const override { return true; }
    void awake() override;
    void start() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    void ScoreLoad() override;
    void GetScore();
    void ScoreToScore();
    void ScoreSave();
    void ComboSave();
    void SetBestCombo();
    void MasterChk();
    void SetStat() override;
    void SetPlayerData() override;
    void DataSet1();
    void DataSet23();
    void NextLevel();
    void MoveOpenUIOff();
    void TimeOpenUIOff();

    // What the running game asks.
    int bestScore() const override { return highscore; }
    int bestCombo() const override { return records.bestcombo; }
    int practiceBest() const override { return records.practicescore; }
    void keepCombo() override { ComboSave(); }
    void keepResult() override { ScoreSave(); }
    void reloadBests() override { ScoreLoad(); }

    scores::ScoreRecords records;
    int highscore = 0;
    int scoreload = 0;  // 0 nothing loaded, 1 player data, 2 ranked values too
    std::string score;  // the last new record, as sent
    std::string combo;  // the last best combo, as sent

private:
    using Reply = std::function<void(const nlohmann::json&)>;
    using Failure = std::function<void(const BackendError&)>;

    void send(const std::string& call, nlohmann::json request, Reply onSuccess, Failure onFailure);
    // SetPlayerData1 ... SetPlayerData9: reads the account's data, then writes the keys it
    // lacks of this set and the later ones.
    void setPlayerData(size_t firstSet);
    void writeInitialKeys(std::shared_ptr<scores::InitialKeySets> missing, size_t set);
    // The account whose records these are: the one signed in when they loaded.
    std::string recordsOwner() const;
    // Keeps `fresh` with the unsent records and sends those due.
    void saveRecords(const std::vector<scores::RecordWrite>& fresh);
    void writeRecord(const std::string& owner, const scores::RecordWrite& write);
    // `asker` is null when it is sent from a reply's handler (the scene may be gone).
    static void sendRecord(Component* asker, const std::string& owner,
                           const scores::RecordWrite& write);
    Routine loadCheck();
    void loadFinished();
    void revealWithoutScores(double afterSeconds);
    void reveal();
    void menuUnlock(const nlohmann::json& data);
    void showError() const;
    void show(const std::string& name, bool visible) const;
    void setText(const std::string& name, const std::string& text) const;
    int loginKind() const;
    bool linked() const;
    bool inScene(const char* name) const;

    std::string owner_;  // the player id the records were loaded for
    bool loadRequested_ = false;
    bool loadFailed_ = false;
    bool revealed_ = false;
    std::shared_ptr<ScoreManager*> alive_ = std::make_shared<ScoreManager*>(this);
};

}  // namespace vantor
