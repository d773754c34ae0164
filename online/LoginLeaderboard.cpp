// The ranking panel: the top fifty of the time-attack or the Vantor-mode ranking, one row per
// entry under listingContainer, made from the template listingTemplate.

#include "app/DataController.h"
#include "app/LocalizedText.h"
#include "board/WatchedGame.h"
#include "engine/Crypto.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "online/BackendError.h"
#include "online/LeaderboardRows.h"
#include "online/LearderboardListing.h"
#include "online/LoginManager.h"
#include "online/ServerFunctions.h"
#include "rules/MissionCodes.h"

namespace vantor {
namespace {

// The word a guest's row starts with, in the language of the text table.
std::string guestRowWord() {
    return localizedText("rank_guest", "Guest");
}

}  // namespace

// Missions without a ranking return before the panel opens, so a stray call leaves the screen as
// it was.
void LoginManager::GetRankList() {
    const int mission = DataController::Instance().gameData().mission;
    if (mission != MissionCode::kTimeAttack && mission != MissionCode::kVantor) return;
    show("leaderboardPanel", true);
    if (mission == MissionCode::kTimeAttack) {
        GetTimeAttackList();
    } else {
        GetVantorList();
    }
}

void LoginManager::GetTimeAttackList() {
    fetchRanking(rankings::Ranking::TimeAttack);
}

void LoginManager::GetVantorList() {
    fetchRanking(rankings::Ranking::Vantor);
}

// Every fetch starts from an empty list, so opening the panel again, or switching between the
// two rankings, never shows a row twice.
void LoginManager::fetchRanking(rankings::Ranking ranking) {
    removeRankingRows();
    show("TimeAttackTabOn", ranking == rankings::Ranking::TimeAttack);
    show("VantorTabOn", ranking == rankings::Ranking::Vantor);
    show("rankingEmpty", false);
    // Numbers each fetch so that late replies can be told apart. Opening one ranking as request 1
    // and switching to the other as request 2 makes reply 1 find 1 != 2 and drop out. The count
    // goes up before the login check, so a reply still under way cannot fill the list under the
    // sign-in note.
    const unsigned asked = ++rankingRequest_;
    if (!loggedIn()) {
        Log::info("로그인 실패");
        showRankingNote("rank_signin");
        return;
    }
    request(
        "GetLeaderboard",
        {{"StatisticName", rankings::statisticOf(ranking)},
         {"StartPosition", 0},
         {"MaxResultsCount", rankings::kRowsFetched}},
        [this, ranking, asked](const nlohmann::json& data) {
            // A later fetch or the closing of the panel came first: this list is not wanted.
            if (asked != rankingRequest_) return;
            const auto entries = rankings::entriesOf(data);
            // A reply that arrived but holds no readable list ends like a failed request, with its
            // body handed to the error that is logged.
            if (!entries) {
                OnErrorLeaderboard(
                    BackendError::fromReply("/Client/GetLeaderboard", 200, data.dump()));
                return;
            }
            fillRanking(ranking, *entries);
        },
        [this, asked](const BackendError& error) {
            // A failure of an outdated fetch must not put its note over the list now shown.
            if (asked != rankingRequest_) return;
            OnErrorLeaderboard(error);
        });
}

void LoginManager::fillRanking(rankings::Ranking ranking,
                               const std::vector<rankings::Entry>& entries) {
    GameObject* container = object("listingContainer");
    if (!container) return;
    const std::string guestWord = guestRowWord();
    for (const rankings::Entry& entry : entries) {
        GameObject* row = scene().instantiate("listingTemplate", {0, 0, 0}, container);
        if (!row) return;
        // Positions count from 0, so the first entry has rank 1. `rank` is a field of the manager,
        // rewritten for each entry; after the loop it holds the last row's rank.
        rank = entry.position + 1;
        if (ranking == rankings::Ranking::TimeAttack)
            timeresult = rankings::kTimeAttackSeconds - entry.statValue;
        if (auto* listing = row->getComponent<LearderboardListing>()) {
            // The row needs its texts before SetUp() reads them, and playerId is what
            // offerWatching() later matches against the backend's answer.
            listing->fill(entry.displayName, rankings::shownName(entry, guestWord),
                          rankings::rowTexts(ranking, entry));
            listing->playerId = entry.playerId;
        }
    }
    if (entries.empty()) {
        showRankingNote("rank_empty");
        return;
    }
    offerWatching(ranking, rankingRequest_);
}

// Asks in one call which of the listed players have a stored game, then shows the button on the
// matching rows. `asked` is the number of the fetch that made the rows, so an answer for a
// replaced list is ignored.
void LoginManager::offerWatching(rankings::Ranking ranking, unsigned asked) {
    GameObject* container = object("listingContainer");
    if (!container) return;
    nlohmann::json players = nlohmann::json::array();
    for (GameObject* row : container->children()) {
        auto* listing = row->getComponent<LearderboardListing>();
        if (listing && !listing->playerId.empty()) players.push_back(listing->playerId);
    }
    if (players.empty()) return;
    const std::string statistic = rankings::statisticOf(ranking);
    request(
        server_functions::kCall,
        server_functions::request(server_functions::kListReplays,
                                  {{"StatisticName", statistic}, {"PlayFabIds", players}}),
        [this, statistic, asked](const nlohmann::json& data) {
            if (asked != rankingRequest_) return;  // another list is shown by now
            const nlohmann::json* result = server_functions::resultOf(data);
            // Looked up afresh: the answer comes later, and a container found before the request
            // may be gone.
            GameObject* rows = object("listingContainer");
            if (!result || !rows || !result->contains("PlayFabIds")) return;
            const nlohmann::json& stored = (*result)["PlayFabIds"];
            if (!stored.is_array()) return;
            for (GameObject* row : rows->children()) {
                auto* listing = row->getComponent<LearderboardListing>();
                if (!listing || listing->playerId.empty()) continue;
                for (const nlohmann::json& id : stored) {
                    // Ids that are not strings are skipped; get<std::string>() would throw on
                    // them.
                    if (id.is_string() && id.get<std::string>() == listing->playerId)
                        listing->offerWatching(statistic);
                }
            }
        },
        // The rows stay as they are, offering nothing to watch.
        [](const BackendError& error) { Log::info("no stored games: " + error.GenerateErrorReport()); });
}

// Fetches one stored game, decodes it and hands it to the Game scene. shownName travels along in
// the callback because the row may be destroyed before the answer comes.
void LoginManager::watchStoredGame(const std::string& playerId, const std::string& statistic,
                                   const std::string& shownName) {
    request(
        server_functions::kCall,
        server_functions::request(server_functions::kGetReplay,
                                  {{"PlayFabId", playerId}, {"StatisticName", statistic}}),
        [this, shownName](const nlohmann::json& data) {
            const nlohmann::json* result = server_functions::resultOf(data);
            const bool found = result && result->value("Found", false);
            const std::string text =
                found && (*result)["Replay"].is_string() ? (*result)["Replay"].get<std::string>()
                                                         : std::string();
            const auto bytes = base64Decode(text);
            // Text that cannot be decoded from base64 gives a default result here, so the one test
            // of `replay` below covers both a bad encoding and bytes that decodeReplay() rejects.
            const rules::DecodedReplay decoded =
                bytes ? rules::decodeReplay(*bytes) : rules::DecodedReplay{};
            if (!decoded.replay) {
                // The log separates a game that was found but would not decode from one that was
                // never there; the player sees the same note for both.
                Log::warning("the stored game cannot be watched: " +
                             (found ? decoded.error : std::string("none is stored")));
                showRankingNote("watch_gone");
                return;
            }
            // The slot is filled before the scene change, so the game is in place when the new
            // scene starts.
            watchedGameSlot() = WatchedGame{*decoded.replay, shownName};
            engine().loadScene("Game");
        },
        [this](const BackendError& error) {
            Log::error(error.GenerateErrorReport());
            showRankingNote("rank_error");
        });
}

// The note where rows would be: why there are none.
void LoginManager::showRankingNote(const char* key) {
    setObjectTextKey(engine(), "rankingEmpty", key);
    show("rankingEmpty", true);
}

void LoginManager::removeRankingRows() {
    GameObject* container = object("listingContainer");
    if (!container) return;
    // Copied, since destroying a row may change the container's own list during the loop.
    const std::vector<GameObject*> rows = container->children();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        scene().destroy(*row);
}

// Rows go for every kind of account: a guest who opens the panel again sees each row once.
void LoginManager::CloseLeaderboardPanel() {
    // Makes a ranking list still under way outdated; without it, a late reply would fill the
    // closed panel with rows.
    ++rankingRequest_;
    removeRankingRows();
    show("leaderboardPanel", false);
}

void LoginManager::OnErrorLeaderboard(const BackendError& error) {
    Log::error(error.GenerateErrorReport());
    showRankingNote("rank_error");
}

}  // namespace vantor
