/*
 * Carries a ranked game from the server's seed to the verified result. In the Game scene start
 * asks for a ticket, seedFor gives its seed to the first game, and finished packs the replay,
 * stores it in the save record and submits it. The answer removes the stored game unless it is to
 * be retried, and start sends the remaining ones again in whichever scene it runs. Submit answers
 * are handled without a captured manager, since the one that sent the game may be gone by then.
 */
#include "progression/RankedGameManager.h"

#include <algorithm>

#include "app/DataController.h"
#include "app/LocalizedText.h"
#include "board/ReplayViewer.h"
#include "engine/Binder.h"
#include "engine/Crypto.h"
#include "engine/Engine.h"
#include "engine/FieldTable.h"
#include "engine/Log.h"
#include "online/BackendCall.h"
#include "online/BackendClient.h"
#include "online/BackendError.h"
#include "online/GoogleManager.h"
#include "online/LoginCredentials.h"
#include "online/LoginManager.h"
#include "online/OnlineServices.h"
#include "online/ServerFunctions.h"
#include "progression/ScoreManager.h"
#include "rules/ReplayCheck.h"

namespace vantor {

RankedGameManager* RankedGameManager::instance = nullptr;

namespace {

using nlohmann::json;
using ranked::Outcome;
using ranked::UnsentGame;

constexpr const char* kNoteObject = "RankedNote";

GameData& record() {
    return DataController::Instance().gameData();
}

std::string signedInPlayer() {
    const BackendClient* backend = OnlineServices::existing();
    return backend ? backend->signedInPlayerId() : std::string();
}

// The live login manager's value wins; the saved one stands in while there is no manager.
int loginKind() {
    return LoginManager::instance ? LoginManager::instance->login : record().login;
}

// Parsed from the record on each use and not cached, so a change has to load, edit and save in one
// go.
ranked::UnsentByPlayer loadUnsent() {
    return ranked::unsentFromText(record().unsentGames);
}

void saveUnsent(const ranked::UnsentByPlayer& unsent) {
    std::string text = ranked::unsentToText(unsent);
    // An unchanged list causes no save, as when the game to forget was already gone.
    if (record().unsentGames == text) return;
    record().unsentGames = std::move(text);
    DataController::Instance().SaveGameData();
}

// A verified value is the record now, where the loaded one was lower.
void raiseLoadedRecord(const std::string& statistic, int value) {
    ScoreManager* scores = ScoreManager::instance;
    if (!scores) return;
    int& loaded = statistic == "TimeAttack" ? scores->records.rankscore : scores->records.score70;
    // max keeps an older game that is sent again from lowering a better loaded score: 5000 loaded
    // and 4200 verified stays 5000.
    loaded = std::max(loaded, value);
    scores->ScoreToScore();
}

}  // namespace

void RankedGameManager::awake() {
    instance = this;
    RankedPlay::current = this;
}

void RankedGameManager::start() {
    const GameData& d = record();
    // A board that shows another player's stored game plays none of this player's.
    const bool watching = ReplayViewer::instance && ReplayViewer::instance->watching();
    if (scene().name() == "Game" && !watching &&
        ranked::ranksOnline(d.mission, d.level, loginKind()))
        askForGame({d.mission, d.level, d.scoreselect});
    SendUnsentGames();
}

void RankedGameManager::onDestroy() {
    // askForGame passes alive_ along with callbacks that capture this, so the token has to end
    // with the object.
    alive_.reset();
    // Cleared only while they still point here: another manager may have taken both over in its
    // awake before this one is destroyed.
    if (instance == this) instance = nullptr;
    if (RankedPlay::current == this) RankedPlay::current = nullptr;
}

void RankedGameManager::askForGame(const rules::Selection& selection) {
    // Fixed when the ticket is asked for. finished files the game under this id, so a change of
    // account during play does not move it to another player.
    owner_ = signedInPlayer();
    if (owner_.empty()) return;  // nobody signed in: the game is played on a local seed
    // Set before the call, so that an answer arriving at once is not overwritten and the flag left
    // standing.
    waitingForGame_ = true;
    callBackend(
        *this, alive_, server_functions::kCall,
        server_functions::request(server_functions::kStartGame,
                                  {{"Mission", selection.mission},
                                   {"Level", selection.level},
                                   {"ScoreSelect", selection.scoreselect}}),
        [this](const json& data) {
            waitingForGame_ = false;
            // Too late for a game that has started: it is played unranked.
            if (seedTaken_) return;
            ticket_ = ranked::ticketOf(data);
            if (!ticket_) Log::warning("startGame gave no game: " + data.dump());
        },
        [this](const BackendError& error) {
            // With the flag down, a game started after this failure ends with the note
            // rank_offline and not rank_late.
            waitingForGame_ = false;
            Log::info("no ranked game: " + error.GenerateErrorReport());
        });
}

// Gives the server's seed once. With a ticket of seed 42 and a local seed of 7, the first call
// returns 42 and a second returns 7. The first call also closes the door for a ticket still on its
// way, even if it had to use the local seed.
std::uint32_t RankedGameManager::seedFor(const rules::Selection& selection,
                                         std::uint32_t localSeed) {
    rankable_ = ranked::ranksOnline(selection.mission, selection.level, loginKind());
    const bool first = !seedTaken_;
    seedTaken_ = true;
    showNote("");
    // Remembered now because waitingForGame_ will probably have changed by the time finished picks
    // its note.
    if (first) startedBeforeTheGameCame_ = rankable_ && !ticket_ && waitingForGame_;
    if (!first || !rankable_ || !ticket_) return localSeed;
    // The ticket moves to playing_, which marks the game as ranked for finished and leaves no
    // ticket to be used twice.
    playing_ = ticket_;
    ticket_.reset();
    return playing_->seed;
}

void RankedGameManager::finished(const std::optional<rules::Replay>& replay,
                                 const rules::GameState& end) {
    if (!rankable_) return;
    if (!playing_) {
        // Signed in and online, the server's game was still on its way: not an offline game.
        showNote(startedBeforeTheGameCame_ ? "rank_late" : "rank_offline");
        return;
    }
    const auto value = rules::rankedValueOf(end);
    if (!value) return;  // no ranked result: nothing to send
    if (!replay) {
        showNote("rank_refused");
        Log::warning("the game's replay could not be kept: it is not ranked");
        return;
    }
    // Built before playing_ is reset, since it takes the game id from there.
    const UnsentGame game{playing_->gameId, base64Encode(rules::encodeReplay(*replay)),
                          value->statistic, value->value};
    playing_.reset();
    // Must be set before submit: noteFor compares the answer's game id with it.
    sentGame_ = game.gameId;
    ranked::UnsentByPlayer unsent = loadUnsent();
    ranked::keepUnsent(unsent, owner_, game);
    // Stored before it is sent, so a game cut off by a closed program is still there for
    // SendUnsentGames at the next start.
    saveUnsent(unsent);
    // Shown before submit, so that a quick answer's note is not replaced by this one.
    showNote("rank_sending");
    submit(owner_, game);
}

void RankedGameManager::SendUnsentGames() {
    const std::string owner = signedInPlayer();
    if (owner.empty()) return;
    // The loop below runs over this local copy. answered loads and saves a list of its own, so an
    // answer cannot disturb the iteration.
    const ranked::UnsentByPlayer unsent = loadUnsent();
    const auto own = unsent.find(owner);
    if (own == unsent.end()) return;
    for (const UnsentGame& game : own->second) {
        Log::info("unsent game " + game.gameId + " sent again");
        submit(owner, game);
    }
}

void RankedGameManager::submit(const std::string& owner, const UnsentGame& game) {
    // The unsent games are the save record's: their answer is theirs whichever scene is up.
    callBackend(
        instance, keptInTheSaveRecord(), server_functions::kCall,
        server_functions::request(server_functions::kSubmitGame,
                                  {{"GameId", game.gameId}, {"Replay", game.replay}}),
        [owner, game](const json& data) { answered(owner, game, ranked::readSubmitReply(data)); },
        [owner, game](const BackendError& error) {
            // A failed call counts as Retry, not as a refusal: the server may not have judged the
            // game, so it stays stored.
            answered(owner, game, {Outcome::Retry, {}, 0, {}, error.GenerateErrorReport()});
        });
}

// The note speaks of the game its scene sent, not of one sent again.
void RankedGameManager::noteFor(const std::string& gameId, const std::string& key) {
    if (instance && instance->sentGame_ == gameId) instance->showNote(key);
}

void RankedGameManager::answered(const std::string& owner, const UnsentGame& game,
                                 const ranked::SubmitAnswer& answer) {
    // Returns before the list is touched, which is what keeps the game for another send.
    if (answer.outcome == Outcome::Retry) {
        Log::info("값 저장실패");
        Log::info("game " + game.gameId + " kept for the next start: " + answer.message);
        noteFor(game.gameId, "rank_later");
        return;
    }
    // Loaded afresh, since other games may have been added or answered between sending and now.
    // Refused games are forgotten as well, so they are not sent again at each start.
    ranked::UnsentByPlayer unsent = loadUnsent();
    ranked::forgetUnsent(unsent, owner, game.gameId);
    saveUnsent(unsent);
    if (answer.outcome == Outcome::Refused) {
        Log::warning("game " + game.gameId + " not ranked: " + answer.error + ": " +
                     answer.message);
        noteFor(game.gameId, "rank_refused");
        return;
    }
    // Ranked now, or by an earlier send whose answer was lost.
    Log::info(game.statistic == "Vantor" ? "값 저장됨" : "타임어택 저장 성공");
    // The loaded scores are those of the account signed in now. If another player signed in since
    // the game was sent, they are left alone.
    if (owner == signedInPlayer()) raiseLoadedRecord(game.statistic, game.value);
    if (game.statistic == "Vantor" && loginKind() == kGoogleLogin && GoogleManager::instance)
        GoogleManager::instance->postScore(game.value);
    noteFor(game.gameId, "rank_done");
}

void RankedGameManager::showNote(const std::string& key) {
    // Kept even when the scene has no label, so the bound field "note" still tells the state.
    note = key;
    GameObject* label = engine().findAny(kNoteObject);
    if (!label) return;
    label->setActive(!key.empty());
    if (!key.empty()) setObjectTextKey(engine(), kNoteObject, key);
}

void RankedGameManager::describe(Binder& b) {
    b.handler("SendUnsentGames", [this] { SendUnsentGames(); });
    b.field("note", note);
    // The id shows under "ticket" until seedFor uses it, then under "playing" until finished sends
    // the game.
    b.fields().addReadOnly("ticket", [this] { return ticket_ ? ticket_->gameId : std::string(); });
    b.fields().addReadOnly("playing",
                           [this] { return playing_ ? playing_->gameId : std::string(); });
    // Counts only the games of the player signed in; those of other accounts in the record are not
    // included.
    b.fields().addReadOnly("unsent", [] {
        const ranked::UnsentByPlayer unsent = loadUnsent();
        const auto own = unsent.find(signedInPlayer());
        return std::to_string(own == unsent.end() ? 0 : own->second.size());
    });
}

}  // namespace vantor
