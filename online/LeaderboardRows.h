#pragma once
// What one entry of a ranking shows in its row, free of scenes: the rank, the score or the
// time, and whether the row is the player's own.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantor::rankings {

enum class Ranking { TimeAttack, Vantor };

// The backend statistic a ranking is read from.
const char* statisticOf(Ranking ranking);

constexpr int kRowsFetched = 50;
// A time attack lasts at most this long; the statistic holds this minus the clear time.
constexpr int kTimeAttackSeconds = 600;

struct Entry {
    std::string displayName;
    int statValue = 0;
    int position = 0;      // 0-based
    std::string playerId;  // PlayFabId, empty when the reply has none
};
// The entries of a GetLeaderboard reply in order; an entry that is not an object with a
// numeric StatValue and Position is left out (a missing DisplayName is an empty name).
std::optional<std::vector<Entry>> entriesOf(const nlohmann::json& reply);

struct RowTexts {
    std::string rank;       // playerRankText: position + 1, or empty with no result
    std::string score;      // playerScoreText: the Vantor score, or the time as "mm:ss"
    std::string timeScore;  // timescoreTxt: the time-attack seconds (time attack only)
};
// Time attack: the time is 600 - StatValue, shown as minutes and seconds; no time recorded
// (600) leaves rank and time empty. Vantor: the score; a score of 0 leaves both empty.
RowTexts rowTexts(Ranking ranking, const Entry& entry);

// "{0:00}:{1:00}" of the minutes (t / 60 mod 60) and seconds (t mod 60).
std::string clockText(int seconds);

// The name a row shows: the display name; for a player without one (a guest) the word for a
// guest and the first characters of the player id, as the menu shows a guest ("Guest D5DF"),
// so the row is neither blank nor mistaken for a player's chosen name.
constexpr std::size_t kShortIdLength = 4;
std::string shownName(const Entry& entry, const std::string& guestWord);

// A row is the player's own when it carries the player's display name; a player without one
// (a guest) owns no row, or every nameless row would light up.
bool isOwnRow(const std::string& rowName, const std::string& myname);

}  // namespace vantor::rankings
