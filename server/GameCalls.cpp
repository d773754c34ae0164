// The server's functions called through ExecuteCloudScript: "startGame" issues a game with a
// seed the server draws and keeps; "submitGame" plays the game's replay again on the rules and
// only then raises the verified statistic; "getReplay" gives a ranked player's best game, and
// "listReplays" says which of some players have one.

#include "encoding/Base64.h"
#include "server/Calls.h"
#include "server/Credentials.h"
#include "server/RequestReader.h"

#include "rules/ReplayCheck.h"

#include <chrono>

namespace vantor::backend {

namespace {

using nlohmann::json;

// The game clock may run a little faster than the server's: a phone's clock drifts, and the
// replay's end is read after the reply to startGame left.
constexpr double kClockDriftAllowed = 1.01;
// Added whatever the length of the game. One percent of a 5 second game is only 50 ms, so short
// games depend on this part.
constexpr std::int64_t kDurationSlackMs = 2000;
// A Base64 replay of the largest game the decoder takes.
constexpr std::size_t kMaxReplayText = (rules::kMaxReplayBytes + 2) / 3 * 4;

// A refusal is an ordinary result of the function, told apart by Verified being false; malformed
// parameters throw ApiError instead. The check is a short fixed name for the client to act on, the
// message is text.
json refused(const char* check, const std::string& message) {
    return {{"Verified", false}, {"Error", check}, {"Message", message}};
}

// Draws the id and the seed, stores the game and only then tells the client. submitGame later
// compares the replay with this stored record, so whatever it has to check must be saved here.
json startGame(CallContext& context, const json& parameter) {
    RequestReader reader(parameter);
    const std::int32_t mission = reader.requiredInt32("Mission");
    const std::int32_t level = reader.optionalInt32("Level").value_or(0);
    const std::int32_t scoreselect = reader.optionalInt32("ScoreSelect").value_or(1);
    reader.check();
    const rules::Selection selection{mission, level, scoreselect};
    // Refused before anything is stored, so a selection that cannot count takes none of the
    // player's open games.
    if (!rules::isRankedSelection(selection))
        throw ApiError::invalidField(ErrorName::InvalidParams, "Mission",
                                     "Games of this selection are not ranked.");
    IssuedGame game;
    game.gameId = randomHex(16);
    game.playerId = context.playerId;
    game.mission = mission;
    game.level = level;
    game.scoreselect = scoreselect;
    game.seed = randomUint32();
    game.issued = context.now;
    // The configuration holds seconds and the clock milliseconds: a lifetime of 3600 ends 3600000
    // after now.
    game.expires = context.now + context.title.games.gameLifetimeSeconds * 1000;
    context.store.issueGame(game, context.title.games.openGamesPerPlayer);
    return {{"GameId", game.gameId},
            {"Seed", game.seed},
            {"Issued", game.issued},
            {"Expires", game.expires}};
}

// The checks run from cheap to costly: size, the game's record, decoding, the match with the
// record, the time, and last the replay played in full. The store is changed only in the once
// block at the end, so a game refused before it can be submitted again until it expires.
json submitGame(CallContext& context, const json& parameter) {
    RequestReader reader(parameter);
    const std::string gameId = reader.requiredString("GameId");
    const std::string text = reader.requiredString("Replay");
    reader.check();
    // Measured on the text before it is decoded, so an oversized one costs no decoding. Base64
    // writes 4 characters for each 3 bytes begun: a cap of 10 bytes would allow (10 + 2) / 3 * 4 =
    // 16 characters.
    if (text.size() > kMaxReplayText) return refused("BadReplay", "The replay is too large.");

    const auto game = context.store.issuedGame(gameId);
    if (!game) return refused("GameNotFound", "No game of this id was issued, or it expired.");
    if (game->playerId != context.playerId)
        return refused("NotYourGame", "This game was issued to another player.");
    // A game is too old from the very millisecond of its expiry.
    if (game->expires <= context.now) return refused("GameExpired", "This game is too old.");

    const auto bytes = encoding::base64Decode(text);
    if (!bytes) return refused("BadReplay", "The replay is not Base64.");
    const rules::DecodedReplay decoded = rules::decodeReplay(*bytes);
    if (!decoded.replay) return refused("BadReplay", "The replay is unreadable: " + decoded.error);
    const rules::Replay& replay = *decoded.replay;
    // Selection and seed must be those issued, or a player could submit a game played on a seed of
    // their own choice.
    if (replay.selection != rules::Selection{game->mission, game->level, game->scoreselect})
        return refused("SelectionMismatch", "The replay is of another selection than the game.");
    if (replay.seed != game->seed)
        return refused("SeedMismatch", "The replay's seed is not the game's.");
    const std::int64_t elapsed = context.now - game->issued;
    // A game cannot have lasted longer than the time since it was issued. After 60000 ms the limit
    // is 60600 + 2000 = 62600 ms, so a replay ending at 62600 passes and one at 62601 is refused.
    if (replay.endMs > static_cast<std::int64_t>(elapsed * kClockDriftAllowed) + kDurationSlackMs)
        return refused("TooLong", "The game lasted " + std::to_string(replay.endMs / 1000) +
                                      " s, longer than the " + std::to_string(elapsed / 1000) +
                                      " s since it was issued.");

    const rules::ReplayVerdict verdict = rules::playReplay(replay);
    if (verdict.check != rules::ReplayCheck::Passed)
        return refused(rules::checkName(verdict.check), verdict.message);
    // The value is computed from the state the server reached by playing the replay, so no score
    // stated by the client enters the ranking.
    const auto ranked = rules::rankedValueOf(verdict.state);
    if (!ranked) return refused("NotRanked", "The game did not reach a ranked result.");
    const StatisticConfig* statistic = context.title.findStatistic(ranked->statistic);
    if (!statistic)
        return refused("NotRanked",
                       std::string("This title has no statistic ") + ranked->statistic + ".");

    // Built before the once block because the stored answer is its text.
    const json result = {
        {"Verified", true}, {"StatisticName", ranked->statistic}, {"Value", ranked->value}};
    // The game id is used once: its mark, the statistic and the replay commit together.
    RequestIdKey key{context.playerId, "game:" + gameId, "submitGame", context.now, game->expires};
    // Two submissions of one game can both pass the checks above; the key, made from the player
    // and the game id, lets only one of them be applied. It carries the game's own expiry, and
    // from that moment the expiry check above refuses the game anyway. The lambda captures locals
    // by reference, so it must run before this function returns.
    const OnceResult once = context.store.once(key, [&] {
        context.store.updateStatistics(context.playerId,
                                       {{ranked->statistic, ranked->value, statistic->aggregation}},
                                       context.now);
        // Keeps the Base64 text as it was sent, beside the value it proved, so getReplay can hand
        // it out without encoding it again.
        context.store.keepReplay(context.playerId, ranked->statistic,
                                 {ranked->value, text, context.now,
                                  context.now + context.title.games.replayLifetimeSeconds * 1000});
        return StoredAnswer{200, result.dump()};
    });
    // A repeat is told the game is used; it does not get the first answer again.
    if (once.status != OnceStatus::Applied)
        return refused("GameUsed", "This game was submitted already.");
    return result;
}

// The player is named in the parameter, not taken from the session, since a ranking lets one
// player watch another's game.
json getReplay(CallContext& context, const json& parameter) {
    RequestReader reader(parameter);
    const std::string playerId = reader.requiredString("PlayFabId");
    const std::string name = reader.requiredString("StatisticName");
    reader.check();
    if (!context.title.findStatistic(name))
        throw ApiError::invalidField(ErrorName::StatisticNotFound, "StatisticName",
                                     "Statistic not found: " + name);
    const auto stored = context.store.replay(playerId, name, context.now);
    // Having no replay is a normal answer, while an unknown statistic above is an error.
    if (!stored) return {{"Found", false}};
    return {{"Found", true},          {"PlayFabId", playerId},    {"StatisticName", name},
            {"Value", stored->value}, {"Replay", stored->replay}, {"Stored", stored->stored}};
}

// Which of the players named (the rows of a ranking) have a stored replay of the statistic, so
// that the ranking offers to watch only those; GetLeaderboard's reply keeps its shape.
constexpr std::size_t kMaxPlayersListed = 100;

json listReplays(CallContext& context, const json& parameter) {
    RequestReader reader(parameter);
    const std::string name = reader.requiredString("StatisticName");
    // A missing list counts as an empty one and gives an empty answer.
    const std::vector<std::string> players =
        reader.optionalStringArray("PlayFabIds").value_or(std::vector<std::string>{});
    // Each name costs one look into the store, so this bounds the work of a single call.
    if (players.size() > kMaxPlayersListed)
        reader.fail("PlayFabIds", "At most " + std::to_string(kMaxPlayersListed) + " players.");
    reader.check();
    if (!context.title.findStatistic(name))
        throw ApiError::invalidField(ErrorName::StatisticNotFound, "StatisticName",
                                     "Statistic not found: " + name);
    json stored = json::array();
    // The answer keeps the order of the request, and a player named twice is listed twice.
    for (const std::string& player : players)
        if (context.store.replay(player, name, context.now)) stored.push_back(player);
    return {{"StatisticName", name}, {"PlayFabIds", stored}};
}

struct ServerFunction {
    const char* name;
    json (*run)(CallContext&, const json&);
};

// A function can be called by clients once it has a row here. Names must differ, because the
// search in executeCloudScript runs to the end and would take the last match.
constexpr ServerFunction kFunctions[] = {
    {"startGame", startGame},
    {"submitGame", submitGame},
    {"getReplay", getReplay},
    {"listReplays", listReplays},
};

}  // namespace

// Finds the named function, runs it on FunctionParameter and wraps what it returns. An unknown
// name is reported in the reply's Error field, while an ApiError thrown by the function leaves
// this call without a reply object.
json executeCloudScript(CallContext& context, const json& request) {
    RequestReader reader(request);
    const std::string name = reader.requiredString("FunctionName");
    // These three are read but their values are not used: the same functions run whatever revision
    // is asked for, and the reply gives Revision 1.
    reader.optionalString("RevisionSelection");
    reader.optionalInt32("SpecificRevision");
    reader.optionalBool("GeneratePlayStreamEvent");
    reader.check();
    static const json kNoParameter = json::object();
    // A missing parameter and a null one both become the empty object. The contains test has to
    // come first, because operator[] on a const json must not be given an absent key. The empty
    // object is static, so the reference to it stays valid.
    const json& parameter =
        request.contains("FunctionParameter") && !request["FunctionParameter"].is_null()
            ? request["FunctionParameter"]
            : kNoParameter;
    // The steady clock does not jump when the system time is set, so the measured duration cannot
    // be negative.
    const auto started = std::chrono::steady_clock::now();
    json data = {{"FunctionName", name}, {"Revision", 1}, {"Logs", json::array()}};
    const ServerFunction* function = nullptr;
    for (const auto& f : kFunctions)
        if (name == f.name) function = &f;
    if (!function) {
        data["Error"] = {{"Error", "CloudScriptNotFound"},
                         {"Message", "No function named " + name + "."},
                         {"StackTrace", ""}};
    } else {
        // Tested only once the function is known, so an unknown name with a bad parameter gets
        // CloudScriptNotFound. The functions can rely on being given an object.
        if (!parameter.is_object())
            throw ApiError::invalidField(ErrorName::InvalidParams, "FunctionParameter",
                                         "FunctionParameter must be an object.");
        data["FunctionResult"] = function->run(context, parameter);
    }
    data["ExecutionTimeSeconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return data;
}

}  // namespace vantor::backend
