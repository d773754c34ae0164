/*
 * Reads the server's replies and the saved text of unsent games into checked values, and writes
 * that text back. Members of a reply or saved entry are looked up through field and textOf, which
 * turn a missing or mistyped one into null or an empty string for the caller to judge. keepUnsent
 * admits both a newly finished game and each entry read back, so the same bounds hold for both. No
 * state is kept here: the functions change the map they are given, and storing it is up to the
 * caller.
 */
#include "progression/RankedGames.h"

#include <algorithm>
#include <limits>

#include "online/LoginCredentials.h"
#include "online/ServerFunctions.h"
#include "rules/MissionCodes.h"

namespace vantor::ranked {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxGameIdLength = 64;

// Takes 1 to 64 hex digits of either case; an id written with dashes fails.
bool isGameId(const std::string& id) {
    return !id.empty() && id.size() <= kMaxGameIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// The pointer leads into `object`, so it must not outlive it.
const json* field(const json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

std::string textOf(const json& object, const char* name) {
    const json* value = field(object, name);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

bool isRankedStatistic(const std::string& name) {
    return name == "TimeAttack" || name == "Vantor";
}

bool fits(const UnsentGame& game) {
    return isGameId(game.gameId) && !game.replay.empty() &&
           game.replay.size() <= kMaxUnsentReplayText && isRankedStatistic(game.statistic);
}

}  // namespace

bool ranksOnline(int mission, int level, int loginKind) {
    const bool linked = loginKind == kGoogleLogin || loginKind == kFacebookLogin;
    // The level matters for Vantor alone: its level 1 does not rank, while time attack ranks at
    // any level.
    const bool rankedMode = mission == MissionCode::kTimeAttack ||
                            (mission == MissionCode::kVantor && level == 0);
    return linked && rankedMode;
}

std::optional<Ticket> ticketOf(const json& data) {
    const json* result = server_functions::resultOf(data);
    if (!result) return std::nullopt;
    const std::string id = textOf(*result, "GameId");
    const json* seed = field(*result, "Seed");
    // The range is checked before the cast: 4294967295 passes, but 4294967296 would wrap to seed
    // 0. Negative, fractional and quoted seeds are refused too.
    if (!isGameId(id) || !seed || !seed->is_number_unsigned() ||
        seed->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return Ticket{id, static_cast<std::uint32_t>(seed->get<std::uint64_t>())};
}

SubmitAnswer readSubmitReply(const json& data) {
    // Starts as Retry, so a return that sets no outcome leaves the game to be sent again.
    SubmitAnswer answer;
    const json* result = server_functions::resultOf(data);
    const json* verified = result ? field(*result, "Verified") : nullptr;
    if (!verified || !verified->is_boolean()) {
        // The function failed or the reply has no verdict: nothing says the game counted.
        answer.message = "no verdict in the reply";
        return answer;
    }
    if (verified->get<bool>()) {
        const json* value = field(*result, "Value");
        answer.outcome = Outcome::Ranked;
        answer.statistic = textOf(*result, "StatisticName");
        answer.value = value && value->is_number_integer() ? value->get<int>() : 0;
        return answer;
    }
    answer.error = textOf(*result, "Error");
    answer.message = textOf(*result, "Message");
    // Any other error, even a missing one, counts as a refusal.
    answer.outcome = answer.error == "GameUsed" ? Outcome::Counted : Outcome::Refused;
    return answer;
}

void keepUnsent(UnsentByPlayer& unsent, const std::string& player, const UnsentGame& game) {
    // Checked before unsent[player], which would create an empty list for a game that is then
    // turned away.
    if (player.empty() || !fits(game)) return;
    std::vector<UnsentGame>& own = unsent[player];
    if (std::any_of(own.begin(), own.end(),
                    [&](const UnsentGame& kept) { return kept.gameId == game.gameId; }))
        return;
    own.push_back(game);
    // New games go to the back, so the front is the oldest: with 9 kept, end - 8 is the second,
    // and one game is erased.
    if (own.size() > kMaxUnsentGames)
        own.erase(own.begin(), own.end() - static_cast<std::ptrdiff_t>(kMaxUnsentGames));
}

void forgetUnsent(UnsentByPlayer& unsent, const std::string& player, const std::string& gameId) {
    auto own = unsent.find(player);
    if (own == unsent.end()) return;
    std::erase_if(own->second, [&](const UnsentGame& game) { return game.gameId == gameId; });
    // An account without games leaves the map, which ends the use of `own`.
    if (own->second.empty()) unsent.erase(own);
}

std::string unsentToText(const UnsentByPlayer& unsent) {
    json all = json::object();
    for (const auto& [player, games] : unsent) {
        if (player.empty() || games.empty()) continue;
        json list = json::array();
        for (const UnsentGame& game : games)
            list.push_back({{"game", game.gameId},
                            {"replay", game.replay},
                            {"statistic", game.statistic},
                            {"value", game.value}});
        all[player] = std::move(list);
    }
    return all.empty() ? std::string() : all.dump();
}

UnsentByPlayer unsentFromText(const std::string& text) {
    UnsentByPlayer unsent;
    if (text.empty()) return unsent;
    // With exceptions off, damaged text parses to a discarded value, which the object check below
    // also catches.
    const json all = json::parse(text, nullptr, false);
    if (!all.is_object()) return unsent;
    for (const auto& [player, list] : all.items()) {
        if (!list.is_array()) continue;
        for (const json& entry : list) {
            const json* value = field(entry, "value");
            // A missing text becomes empty and makes keepUnsent drop the entry; a missing value
            // only becomes 0.
            UnsentGame game{textOf(entry, "game"), textOf(entry, "replay"),
                            textOf(entry, "statistic"),
                            value && value->is_number_integer() ? value->get<int>() : 0};
            keepUnsent(unsent, player, game);
        }
    }
    return unsent;
}

}  // namespace vantor::ranked
