#pragma once
// Ranked games as the client keeps them, free of scenes: which games reach a ranking, the
// server's game (id and seed) read from startGame's reply, what a submitGame reply means, and
// the finished games the server has not answered for yet, kept by account in the save record
// until it does. RankedGameManager only moves these between the backend and the board.
//
// A ranked game is sent once per answer: a reply that is lost leaves the game unsent, and the
// next start sends it again; the server counts a game once, so a second send of a game that
// did count is answered GameUsed, which counts as sent.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace vantor::ranked {

// Time attack and the Vantor mode of a Google Play Games or Facebook account (login 2 or 3):
// the games whose result reaches a ranking. A guest's games never do.
bool ranksOnline(int mission, int level, int loginKind);

// The game the server issued for the board about to start.
struct Ticket {
    std::string gameId;
    std::uint32_t seed = 0;
    bool operator==(const Ticket&) const = default;
};
// startGame's reply (ExecuteCloudScript's data); nothing when it holds no well-formed game.
std::optional<Ticket> ticketOf(const nlohmann::json& data);

// A finished ranked game the server has not answered for: the game id, the replay as sent
// (Base64) and the statistic and value the game reached, shown until the server confirms it.
struct UnsentGame {
    std::string gameId;
    std::string replay;
    std::string statistic;
    int value = 0;
    bool operator==(const UnsentGame&) const = default;
};

enum class Outcome {
    Ranked,   // verified and written
    Counted,  // GameUsed: an earlier send of this game was counted (its reply was lost)
    Refused,  // the server played the game and refused it, or the game is gone
    Retry,    // no answer (offline, timed out, refused as a call): sent again at the next start
};
struct SubmitAnswer {
    Outcome outcome = Outcome::Retry;
    std::string statistic;  // Ranked: the statistic written
    int value = 0;          // Ranked: its value
    std::string error;      // Refused: the check that failed
    std::string message;
};
// The meaning of a submitGame reply (ExecuteCloudScript's data).
SubmitAnswer readSubmitReply(const nlohmann::json& data);

// Unsent games by the player id of the account whose games they are.
using UnsentByPlayer = std::map<std::string, std::vector<UnsentGame>>;
// Games kept per account; the oldest goes first (the server keeps no more open games).
constexpr std::size_t kMaxUnsentGames = 8;
// A replay larger than this (Base64) is sent once and not kept: a ten-minute game of a swipe
// every 100 ms fits.
constexpr std::size_t kMaxUnsentReplayText = 32 * 1024;
// Adds `game` to `player`'s, keeping the bound; a game already kept is not kept twice.
void keepUnsent(UnsentByPlayer& unsent, const std::string& player, const UnsentGame& game);
// Removes `gameId` of `player`'s.
void forgetUnsent(UnsentByPlayer& unsent, const std::string& player, const std::string& gameId);
// As the save record keeps them (GameData::unsentGames); a damaged text gives no games, and
// an entry out of its bounds is dropped.
std::string unsentToText(const UnsentByPlayer& unsent);
UnsentByPlayer unsentFromText(const std::string& text);

}  // namespace vantor::ranked
