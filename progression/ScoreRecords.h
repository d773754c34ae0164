#pragma once
// The player's best results as the backend keeps them, and the plain rules around them: which
// player-data key holds which record, how a loaded value is read, which best belongs to the
// current selection and how it reads on screen, and which writes a finished game makes.
// ScoreManager only moves these between the backend and the scene.

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace vantor::scores {

constexpr int kMissions = 6;
constexpr int kLevels = 10;
constexpr int kCampaignRecords = kMissions * kLevels;
// Time attack counts up to ten minutes; its record is 600 minus the clear time.
constexpr int kTimeAttackSeconds = 600;
// The rune level that clears a time attack.
constexpr int kTimeAttackGoalRune = 10;

struct ScoreRecords {
    int practicescore = 0;
    int movescore = 0;
    int timescore = 0;
    int rankscore = 0;  // 600 minus the best clear time; 0 = none
    // campaign[n] is scoreNN, n = 10 x (mission - 1) + level; campaign[0] is unused.
    std::array<int, kCampaignRecords + 1> campaign{};
    int score70 = 0;  // Vantor mode
    int bestcombo = 0;

    int level(int mission, int level) const;
};

// 10 x (mission - 1) + level for a campaign level, 0 outside the campaign.
int campaignNumber(int mission, int level);
// "score01" ... "score60".
std::string campaignKey(int number);

// A key of the player data that was missing or held no whole number (it counts as 0).
struct DataProblem {
    std::string key;
    std::string why;
};

// Reads the integer value of `key` from GetUserData's "Data" object.
int readDataInt(const nlohmann::json& data, const std::string& key,
                std::vector<DataProblem>& problems);
// The records every account keeps in its player data: practice, move, time, score01-60 and
// bestcombo.
void readPlayerRecords(const nlohmann::json& data, ScoreRecords& records,
                       std::vector<DataProblem>& problems);
// A guest's ranked values, kept as player data "rankscore" and "vantorscore".
void readGuestRanked(const nlohmann::json& data, ScoreRecords& records,
                     std::vector<DataProblem>& problems);
// A linked account's ranked values from GetPlayerStatistics' result; unknown statistics are
// skipped. Returns the statistics it read, by name, for the log.
std::vector<std::pair<std::string, int>> readStatistics(const nlohmann::json& result,
                                                        ScoreRecords& records);

// The best of the selection (`highscore`): for time attack the best clear time in seconds
// (600 with none). nullopt for a selection without a record.
std::optional<int> highScoreOf(const ScoreRecords& records, int mission, int level);
// How `highscore` reads on screen: the number, or for time attack "mm:ss" ("00:00" with none).
std::string highScoreText(int mission, int highscore);
// "{0:00}:{1:00}" of minutes and seconds.
std::string clockText(int seconds);

// What a finished game hands over.
struct GameResult {
    int score = 0;
    int clearrune = 0;       // the rune level reached
    int levelclearrune = 0;  // the goal rune of the selection
    int TimeAttack = 0;      // seconds used in time attack
};

// One value sent to the backend: a player-data key or a statistic.
struct RecordWrite {
    enum class Kind { PlayerData, Statistic };
    Kind kind = Kind::PlayerData;
    std::string name;
    int value = 0;
    bool operator==(const RecordWrite&) const = default;
};

struct SaveDecision {
    std::vector<RecordWrite> writes;
    bool scoreRecord = false;  // the score rule passed (the time-attack write alone does not)
};

// The writes of ScoreSave. `linked` is a Google Play Games or Facebook account, whose ranked
// values (time attack, the Vantor mode) reach the statistics only through the verified game
// (progression/RankedGames.h), so nothing is written for them here; a guest keeps them as
// player data. Equal results count.
SaveDecision decideScoreSave(int mission, int level, int highscore, const GameResult& game,
                             bool linked);

// The record a write would raise, as loaded at scene start; nullopt for an unknown name.
std::optional<int> loadedValueOf(const ScoreRecords& records, const RecordWrite& write);
// Adds a write to a list of unsent ones, keeping the higher value of each key.
void keepUnsent(std::vector<RecordWrite>& unsent, const RecordWrite& write);
// The unsent writes that still raise what the backend holds.
std::vector<RecordWrite> stillAhead(const std::vector<RecordWrite>& unsent,
                                    const ScoreRecords& loaded);
// The list as a text, and back (a damaged text gives an empty list).
std::string unsentToText(const std::vector<RecordWrite>& unsent);
std::vector<RecordWrite> unsentFromText(const std::string& text);

// Unsent writes by the player id of the account whose records they are, as the save record
// keeps them (GameData::unsentScores, inside the encrypted file): a JSON object of such lists.
// Several accounts may play on one device; each one's writes are its own.
using UnsentByPlayer = std::map<std::string, std::vector<RecordWrite>>;
std::string unsentByPlayerToText(const UnsentByPlayer& unsent);
UnsentByPlayer unsentByPlayerFromText(const std::string& text);
// The unsent writes to send now: `player`'s only (none while no id is known), and only once the
// records were read from the backend (`loaded`, nullptr before or after a failed load), those
// that still raise what it gave.
std::vector<RecordWrite> dueToSend(const UnsentByPlayer& unsent, const std::string& player,
                                   const ScoreRecords* loaded);
// A record is written only over a lower value, read from the backend just before: it is never
// lowered, also when another device raised it after this scene loaded.
bool raises(const RecordWrite& write, int held);

// The keys a new account is created with, every value "0": nine requests of at most ten keys.
using InitialKeySets = std::array<std::vector<std::string>, 9>;
const InitialKeySets& initialKeySets();
// The initial keys that GetUserData's "Data" object does not hold, set by set (a set may end
// up empty). Written as "0" they create what an account lacks and overwrite nothing it has:
// a record, a claimed flag or the watched-videos count is never reset by them.
InitialKeySets initialKeysMissingFrom(const nlohmann::json& data);

}  // namespace vantor::scores
