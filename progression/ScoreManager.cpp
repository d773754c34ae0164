#include "progression/ScoreManager.h"

#include <algorithm>

#include "app/ChangeScene.h"
#include "app/DataController.h"
#include "board/BoardServices.h"
#include "board/GameManager.h"
#include "board/MissionUIManager.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/FieldTable.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Widgets.h"
#include "online/BackendCall.h"
#include "online/BackendClient.h"
#include "online/BackendError.h"
#include "online/LoginCredentials.h"
#include "online/LoginManager.h"
#include "online/OnlineServices.h"
#include "progression/AchieveManager.h"
#include "progression/AchievementRules.h"
#include "progression/CampaignMap.h"
#include "progression/GameSelectManager.h"
#include "progression/MenuUnlock.h"
#include "progression/UnlockManager.h"
#include "progression/VantorUIManager.h"

namespace vantor {

ScoreManager* ScoreManager::instance = nullptr;

namespace {

using nlohmann::json;
using scores::RecordWrite;

GameData& record() {
    return DataController::Instance().gameData();
}

// The player id of the current login; empty while none is known.
std::string signedInPlayer() {
    const BackendClient* backend = OnlineServices::existing();
    return backend ? backend->signedInPlayerId() : std::string();
}

// Unsent records live in the encrypted save record, by account: a plain file beside it could be
// written by hand, and one device may carry several accounts. (UnsentScores.json of earlier
// builds is not read: nothing says whose it is.)
scores::UnsentByPlayer loadUnsent() {
    return scores::unsentByPlayerFromText(record().unsentScores);
}

void saveUnsent(const scores::UnsentByPlayer& unsent) {
    std::string text = scores::unsentByPlayerToText(unsent);
    if (record().unsentScores == text) return;
    record().unsentScores = std::move(text);
    DataController::Instance().SaveGameData();
}

// `write` has landed: it goes, and so does a lower one of the same name; a higher one that
// failed since stays.
void forgetUnsent(const std::string& owner, const RecordWrite& write) {
    scores::UnsentByPlayer unsent = loadUnsent();
    auto own = unsent.find(owner);
    if (own == unsent.end()) return;
    std::erase_if(own->second, [&](const RecordWrite& w) {
        return w.kind == write.kind && w.name == write.name && w.value <= write.value;
    });
    if (own->second.empty()) unsent.erase(own);
    saveUnsent(unsent);
}

void showBackendError() {
    // The error panel belongs to the login manager; a scene without one has nowhere to show it.
    if (LoginManager::instance) LoginManager::instance->showError();
}

json statisticsRequest(std::vector<std::pair<std::string, int>> values) {
    json list = json::array();
    for (auto& [name, value] : values)
        list.push_back({{"StatisticName", name}, {"Value", value}});
    return {{"Statistics", list}};
}

// Player data values travel as text, so a best of 1200 goes out as "1200", while statisticsRequest
// sends the number itself.
json dataRequest(const std::string& key, const std::string& value) {
    return {{"Data", {{key, value}}}};
}

void logProblems(const std::vector<scores::DataProblem>& problems) {
    for (const scores::DataProblem& p : problems)
        Log::warning("player data \"" + p.key + "\" " + p.why + ": counted as 0");
}

}  // namespace

void ScoreManager::awake() {
    instance = this;
    BestScores::current = this;
    RecordsLoader::current = this;
    RevealHolder::board = this;
}

void ScoreManager::start() {
    if (!inScene("menu") && !inScene("Game")) return;
    // The login manager asks for the load in its own start; one that did not (no account, no
    // backend login) leaves the scene to be revealed here.
    engine().invoke(
        *this, "noLoadCheck",
        [this] {
            // The flag is tested when the deferred call runs, not when it is queued, so a load
            // asked for by another object's start in between still counts.
            if (!loadRequested_) revealWithoutScores(0);
        },
        0);
}

void ScoreManager::onDestroy() {
    alive_.reset();
    if (instance == this) instance = nullptr;
    if (BestScores::current == this) BestScores::current = nullptr;
    if (RecordsLoader::current == this) RecordsLoader::current = nullptr;
    if (RevealHolder::board == this) RevealHolder::board = nullptr;
}

bool ScoreManager::inScene(const char* name) const {
    return scene().name() == name;
}

// The login manager's live value goes before the saved one, which serves scenes that have no login
// manager.
int ScoreManager::loginKind() const {
    return LoginManager::instance ? LoginManager::instance->login : record().login;
}

// Linked accounts keep their ranked scores as backend statistics; GetScore and SetStat branch on
// this, and ScoreSave hands it to the save decision.
bool ScoreManager::linked() const {
    int kind = loginKind();
    return kind == kGoogleLogin || kind == kFacebookLogin;
}

void ScoreManager::show(const std::string& name, bool visible) const {
    if (GameObject* o = engine().findAny(name)) o->setActive(visible);
}

void ScoreManager::setText(const std::string& name, const std::string& text) const {
    GameObject* o = engine().findAny(name);
    if (Text* t = o ? o->getComponentInChildren<Text>() : nullptr) t->text = text;
}

void ScoreManager::showError() const {
    showBackendError();
}

void ScoreManager::send(const std::string& call, json request, Reply onSuccess, Failure onFailure) {
    callBackend(*this, alive_, call, std::move(request), std::move(onSuccess),
                std::move(onFailure));
}

// --- The load at scene start ---

void ScoreManager::ScoreLoad() {
    loadRequested_ = true;
    send(
        "GetUserData", json::object(),
        [this](const json& reply) {
            const json data = reply.value("Data", json::object());
            std::vector<scores::DataProblem> problems;
            scores::readPlayerRecords(data, records, problems);
            logProblems(problems);
            owner_ = signedInPlayer();
            if (inScene("menu")) menuUnlock(data);
            scoreload = 1;
            Log::info("스코어확인완료");
            engine().startRoutine(*this, loadCheck());
        },
        [this](const BackendError& error) {
            Log::error(error.GenerateErrorReport());
            showError();
            Log::info("데이터 불러오기 실패");
            revealWithoutScores(kCheckSeconds);
        });
}

// Second stage of the load: statistics for a linked account, player data keys for a guest. Success
// sets scoreload to 2, the value loadCheck waits for; failure ends the wait through loadFailed_.
void ScoreManager::GetScore() {
    if (linked()) {
        send(
            "GetPlayerStatistics", json::object(),
            [this](const json& reply) {
                for (const auto& [name, value] : scores::readStatistics(reply, records))
                    Log::info(name + " " + std::to_string(value));
                Log::info("온라인점수 로드 성공");
                scoreload = 2;
            },
            [this](const BackendError& error) {
                Log::info("온라인점수 로드 실패");
                Log::error(error.GenerateErrorReport());
                showError();
                revealWithoutScores(kCheckSeconds);
            });
        return;
    }
    send(
        "GetUserData", json::object(),
        [this](const json& reply) {
            if (loginKind() != kGuestLogin) return;
            std::vector<scores::DataProblem> problems;
            scores::readGuestRanked(reply.value("Data", json::object()), records, problems);
            logProblems(problems);
            Log::info("랭킹로드ok?");
            scoreload = 2;
        },
        [this](const BackendError& error) {
            Log::error(error.GenerateErrorReport());
            showError();
            Log::info("데이터 불러오기 실패");
            revealWithoutScores(kCheckSeconds);
        });
}

Routine ScoreManager::loadCheck() {
    if (scoreload == 1) GetScore();
    // The reply arrives through a callback, so the routine looks again every kCheckSeconds. If
    // scoreload is already 2 it goes straight on without waiting.
    while (scoreload != 2) {
        co_await WaitSeconds{kCheckSeconds};
        if (loadFailed_) co_return;  // revealed by the failure; nothing more will come
    }
    loadFinished();
}

void ScoreManager::loadFinished() {
    ScoreToScore();
    if (inScene("menu")) {
        if (UnlockManager::instance) UnlockManager::instance->UnLockContents();
        if (VantorUIManager::instance) VantorUIManager::instance->VantorBtn();
        if (AchieveManager::instance) AchieveManager::instance->Load();
    } else {
        reveal();
    }
    Log::info("스코어확인완료");
    saveRecords({});
}

// Without the records the scene still has to come into view (the board and the menu stay
// black otherwise); the bests then read as 0 and the menu keeps its locks.
void ScoreManager::revealWithoutScores(double afterSeconds) {
    loadFailed_ = true;
    auto showZeroState = [this] {
        ScoreToScore();
        if (inScene("menu")) {
            if (VantorUIManager::instance) VantorUIManager::instance->VantorBtn();
            // The achievement check reveals the menu, whatever the scores did.
            if (AchieveManager::instance) AchieveManager::instance->Load();
        } else {
            reveal();
        }
    };
    if (afterSeconds <= 0) {
        showZeroState();
        return;
    }
    engine().invoke(*this, "revealWithoutScores", showZeroState, afterSeconds);
}

void ScoreManager::reveal() {
    if (revealed_) return;
    revealed_ = true;
    if (ChangeScene::instance) ChangeScene::instance->OutFade();
    if (inScene("Game") && MissionUIManager::instance) MissionUIManager::instance->ShowUI();
}

void ScoreManager::menuUnlock(const json& data) {
    GameData& d = record();
    std::vector<scores::DataProblem> problems;
    const int getstart = scores::readDataInt(data, "getstart", problems);
    const int masterchk = scores::readDataInt(data, "masterchk", problems);
    logProblems(problems);
    const bool beginnerClaimed =
        AchieveManager::instance && AchieveManager::instance->flag(achievements::kChoboGamer) != 0;
    unlock::Flags flags{d.getstart, d.mastermenuon, d.tutorial, d.moveopenui, d.timeopenui};
    const unlock::Step step =
        unlock::menuUnlock(records, flags, getstart, masterchk, beginnerClaimed);
    d.getstart = step.flags.getstart;
    d.mastermenuon = step.flags.mastermenuon;
    d.tutorial = step.flags.tutorial;
    d.moveopenui = step.flags.moveopenui;
    d.timeopenui = step.flags.timeopenui;
    auto apply = [this](const char* name, const std::optional<bool>& visible) {
        if (visible) show(name, *visible);
    };
    const unlock::Shown& s = step.shown;
    apply("Movebutton", s.Movebutton);
    apply("MoveOpenUI", s.MoveOpenUI);
    apply("Timebutton", s.Timebutton);
    apply("TimeOpenUI", s.TimeOpenUI);
    apply("Attackbutton", s.Attackbutton);
    // The start notice, the campaign lock and its notice are the unlock manager's.
    if (UnlockManager::instance) {
        apply("StartUI", s.StartUI);
        apply("UnlockMasterBtn", s.UnlockMasterBtn);
        apply("MasterOpenUI", s.MasterOpenUI);
    }
    DataController::Instance().SaveGameData();
}

// --- The best of the selection ---

void ScoreManager::ScoreToScore() {
    const GameData& d = record();
    // The best of what the panel shows: level 1 of a mission chosen before any of its levels.
    std::optional<int> best =
        scores::highScoreOf(records, d.mission, map::panelLevel(d.mission, d.level));
    // A selection without a record of its own leaves highscore and the text on screen as they
    // were.
    if (!best) return;
    highscore = *best;
    setText("HighScoreTxt", scores::highScoreText(d.mission, highscore));
}

// --- Records of a finished game ---

void ScoreManager::ScoreSave() {
    const GameManager* game = GameManager::instance;
    if (!game) {
        saveRecords({});
        return;
    }
    const GameData& d = record();
    scores::GameResult result{game->scoring.score, game->scoring.clearrune,
                              game->mode.levelclearrune, game->mode.TimeAttack};
    const scores::SaveDecision decision =
        scores::decideScoreSave(d.mission, d.level, highscore, result, linked());
    if (decision.scoreRecord) score = std::to_string(result.score);
    saveRecords(decision.writes);
    if (decision.scoreRecord) Log::info("점수저장됨");
    // A campaign clear that opened the next level offers it beside retry and menu.
    show("NextBtn",
         map::nextLevelAfter(d.mission, d.level, std::max(highscore, result.score)).has_value());
}

void ScoreManager::NextLevel() {
    GameData& d = record();
    std::optional<int> next = map::nextLevelAfter(
        d.mission, d.level,
        std::max(highscore, GameManager::instance ? GameManager::instance->scoring.score : 0));
    if (!next) return;
    GameSelectManager::levelSelect(d, *next);  // as the map's level button
    if (GameStarter::current) {
        GameStarter::current->GameStart();
    } else {
        engine().loadScene("Game");
    }
}

std::string ScoreManager::recordsOwner() const {
    return owner_.empty() ? signedInPlayer() : owner_;
}

// Every new record is kept (for the account whose records these are) until the backend has it,
// and sent only against values read from the backend: before the load, or after a failed one,
// the bests are not known, so it waits for a load that gets through. One write per key (the
// higher value): two of the same key could land in either order.
void ScoreManager::saveRecords(const std::vector<RecordWrite>& fresh) {
    const std::string owner = recordsOwner();
    if (owner.empty()) {
        if (!fresh.empty()) Log::warning("a record of no known account is not kept");
        return;
    }
    scores::UnsentByPlayer unsent = loadUnsent();
    // An older build kept its ranked statistics here too: the server takes those only from a
    // verified game now, so they go.
    for (auto& [player, writes] : unsent)
        std::erase_if(writes, [](const RecordWrite& w) { return w.kind == RecordWrite::Kind::Statistic; });
    for (const RecordWrite& write : fresh)
        scores::keepUnsent(unsent[owner], write);
    const bool loaded = scoreload == 2;
    const std::vector<RecordWrite> due =
        scores::dueToSend(unsent, owner, loaded ? &records : nullptr);
    // What no longer beats the loaded best has landed, or was beaten: it goes.
    if (loaded) unsent[owner] = due;
    if (unsent[owner].empty()) unsent.erase(owner);
    saveUnsent(unsent);
    for (const RecordWrite& write : due) {
        if (std::find(fresh.begin(), fresh.end(), write) == fresh.end())
            Log::info("unsent " + write.name + " " + std::to_string(write.value) + " sent again");
        writeRecord(owner, write);
    }
}

// The backend's value is read just before a record is written, and only a higher one is
// written. The record is the save record's until the backend has it, so a game left at once
// still gets it through.
void ScoreManager::writeRecord(const std::string& owner, const RecordWrite& write) {
    if (!OnlineServices::backend()) {
        showError();
        return;  // kept for the next load
    }
    callBackend(
        *this, keptInTheSaveRecord(), "GetUserData", {{"Keys", {write.name}}},
        [owner, write](const json& reply) {
            std::vector<scores::DataProblem> problems;
            const int held =
                scores::readDataInt(reply.value("Data", json::object()), write.name, problems);
            if (!scores::raises(write, held)) {
                Log::info(write.name + " " + std::to_string(write.value) +
                          " not written: " + std::to_string(held) + " is held");
                forgetUnsent(owner, write);
                return;
            }
            sendRecord(nullptr, owner, write);
        },
        [](const BackendError& error) {
            Log::info("점수 저장실패");
            Log::error(error.GenerateErrorReport());
            showBackendError();
        });
}

void ScoreManager::sendRecord(Component* asker, const std::string& owner, const RecordWrite& write) {
    callBackend(
        asker, keptInTheSaveRecord(), "UpdateUserData",
        dataRequest(write.name, std::to_string(write.value)),
        [owner, write](const json&) { forgetUnsent(owner, write); },
        [](const BackendError& error) {
            Log::info("점수 저장실패");
            Log::error(error.GenerateErrorReport());
            showBackendError();
        });
}

// --- Small writes ---

void ScoreManager::ComboSave() {
    const int best = GameManager::instance ? GameManager::instance->scoring.bc : records.bestcombo;
    combo = std::to_string(best);
    SetBestCombo();  // against the loaded value, before it takes the new one
    records.bestcombo = best;
}

// The best combo is a record like the others: kept until sent, never written over a higher one.
void ScoreManager::SetBestCombo() {
    int best = 0;
    if (!FieldTable::parse(combo, best)) return;
    saveRecords({{RecordWrite::Kind::PlayerData, "bestcombo", best}});
}

// Stores the key that menuUnlock reads back as masterchk on a later load of the menu.
void ScoreManager::MasterChk() {
    send("UpdateUserData", dataRequest("masterchk", "1"), nullptr,
         [this](const BackendError& error) {
             Log::error(error.GenerateErrorReport());
             showError();
         });
}

// Starts both ranked statistics at 0 for a linked account; other logins have none to set. A
// failure is logged without opening the error panel.
void ScoreManager::SetStat() {
    if (!linked()) return;
    send(
        "UpdatePlayerStatistics", statisticsRequest({{"TimeAttack", 0}, {"Vantor", 0}}),
        [](const json&) { Log::info("랭킹 저장 성공"); },
        [](const BackendError& error) {
            Log::info("랭킹 저장 실패");
            Log::error(error.GenerateErrorReport());
        });
}

// --- The key set of a new account ---

void ScoreManager::SetPlayerData() {
    setPlayerData(0);
}

// The account's data is read first: a name set again, an account met on a new device or a
// chain started twice must not reset the records and flags it already has.
void ScoreManager::setPlayerData(size_t firstSet) {
    send(
        "GetUserData", json::object(),
        [this, firstSet](const json& reply) {
            auto missing = std::make_shared<scores::InitialKeySets>(
                scores::initialKeysMissingFrom(reply.value("Data", json::object())));
            writeInitialKeys(std::move(missing), firstSet);
        },
        [this](const BackendError& error) {
            // Nothing is written without knowing what is there; the chain stops here.
            Log::error(error.GenerateErrorReport());
            showError();
        });
}

void ScoreManager::writeInitialKeys(std::shared_ptr<scores::InitialKeySets> missing, size_t set) {
    while (set < missing->size() && (*missing)[set].empty())
        ++set;
    if (set == missing->size()) {
        engine().invoke(*this, loginKind() == kGuestLogin ? "DataSet1" : "DataSet23",
                        kHandBackSeconds);
        return;
    }
    json data = json::object();
    for (const std::string& key : (*missing)[set])
        data[key] = "0";
    send(
        "UpdateUserData", {{"Data", data}},
        [this, missing, set](const json&) { writeInitialKeys(missing, set + 1); },
        [this](const BackendError& error) {
            // The chain stops here; the later keys read as 0 when they are missing.
            Log::error(error.GenerateErrorReport());
            showError();
        });
}

void ScoreManager::DataSet1() {
    if (LoginManager::instance) LoginManager::instance->PlayerLogin();
    Log::info("1플레이팹데이터생성중");
}

void ScoreManager::DataSet23() {
    if (LoginManager::instance) LoginManager::instance->NickChk();
    Log::info("23플레이팹데이터생성중");
}

// --- The one-time notices of the menu ---

void ScoreManager::MoveOpenUIOff() {
    // Marks the notice as seen. menuUnlock passes this flag to the unlock rule the next time the
    // menu loads, and hiding the object takes care of the present scene.
    record().moveopenui = 1;
    show("MoveOpenUI", false);
}

void ScoreManager::TimeOpenUIOff() {
    record().timeopenui = 1;
    show("TimeOpenUI", false);
}

void ScoreManager::describe(Binder& b) {
    b.handler("ScoreLoad", [this] { ScoreLoad(); });
    b.handler("GetScore", [this] { GetScore(); });
    b.handler("ScoreToScore", [this] { ScoreToScore(); });
    b.handler("ScoreSave", [this] { ScoreSave(); });
    b.handler("ComboSave", [this] { ComboSave(); });
    b.handler("SetBestCombo", [this] { SetBestCombo(); });
    b.handler("MasterChk", [this] { MasterChk(); });
    b.handler("SetStat", [this] { SetStat(); });
    b.handler("SetPlayerData", [this] { SetPlayerData(); });
    const size_t sets = scores::initialKeySets().size();
    for (size_t set = 0; set < sets; ++set)
        b.handler("SetPlayerData" + std::to_string(set + 1), [this, set] { setPlayerData(set); });
    b.handler("DataSet1", [this] { DataSet1(); });
    b.handler("DataSet23", [this] { DataSet23(); });
    b.handler("NextLevel", [this] { NextLevel(); });
    b.handler("MoveOpenUIOff", [this] { MoveOpenUIOff(); });
    b.handler("TimeOpenUIOff", [this] { TimeOpenUIOff(); });

    b.field("practicescore", records.practicescore);
    b.field("movescore", records.movescore);
    b.field("timescore", records.timescore);
    b.field("rankscore", records.rankscore);
    for (int n = 1; n <= scores::kCampaignRecords; ++n)
        b.field(scores::campaignKey(n), records.campaign[static_cast<size_t>(n)]);
    b.field("score70", records.score70);
    b.field("bestcombo", records.bestcombo);
    b.field("highscore", highscore);
    b.field("scoreload", scoreload);
    b.field("score", score);
    b.field("combo", combo);
    // The unsent records of the account whose records these are.
    b.fields().addReadOnly("unsent", [this] {
        const scores::UnsentByPlayer unsent = loadUnsent();
        const auto own = unsent.find(recordsOwner());
        return own == unsent.end() ? std::string() : scores::unsentToText(own->second);
    });
}

}  // namespace vantor
