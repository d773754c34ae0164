// Verified statistics: ExecuteCloudScript's startGame, submitGame, getReplay and listReplays, and
// UpdatePlayerStatistics refusing to raise a statistic that only verified games raise.

#include "tests/server/TestServer.h"

#include "encoding/Base64.h"

#include "rules/MissionCodes.h"
#include "rules/ReplayCheck.h"
#include "tests/rules/ReplayBot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <thread>
#include <vector>

namespace vantor::testing {
namespace {

using nlohmann::json;

// Tests ranked games from start to stored replay. A test gets a game id and seed from startGame,
// lets a bot play that seed locally, encodes the replay and sends it with submitGame. The server's
// verdict is then compared with what can be read back: the statistic, the leaderboard, the stored
// replay and the row counts of the database. The game id, the seed and the server's clock tie
// these steps together, so the clock must move past the game's length before the submission. A
// separate group of tests writes statistics directly and expects any raise of a verified one to be
// refused.
void verifiedStatistics(json& title) {
    for (auto& statistic : title["Statistics"])
        statistic["VerifiedOnly"] = true;
}

// Builds the request body for one function. The parameter is nested under its own key, so the
// function's fields never mix with those of the call itself.
json cloud(const std::string& function, const json& parameter) {
    return {{"FunctionName", function}, {"FunctionParameter", parameter}};
}

// Replays are raw bytes, which a JSON string cannot carry as they are, so they travel as Base64
// text.
std::string base64(const std::string& bytes) {
    return encoding::base64Encode(bytes);
}

// Must agree with the Mission 7, Level 0 and ScoreSelect 1 that clearedGame asks the server for. A
// replay with another selection is refused with SelectionMismatch.
const rules::Selection kVantor{MissionCode::kVantor, 0, 1};

// The two belong together: the replay was played on the seed issued with this id, and submitting
// it under another game's id would not verify.
struct Game {
    std::string gameId;
    rules::Replay replay;
};

// Games from the server until the bot clears one (the server draws the seed): its id and its
// replay. The clock moves on by the game's length, as it would while the player plays. The bot
// clears about one game in forty, with the obstacles on.
Game clearedGame(TestServer& server, const Player& player) {
    // With one game in forty cleared, 400 attempts all fail about 4 times in 100,000 runs, so the
    // bound ends a broken run without making the tests unreliable.
    for (int attempt = 0; attempt < 400; ++attempt) {
        // Each attempt opens a new game on the server. Those the bot does not clear are left there
        // unsubmitted.
        const Reply started = server.call(
            "ExecuteCloudScript",
            cloud("startGame", {{"Mission", 7}, {"Level", 0}, {"ScoreSelect", 1}}), player);
        EXPECT_EQ(started.status, 200) << started.body;
        const json result = started.data()["FunctionResult"];
        rules::Replay replay = playByBot(kVantor, result["Seed"].get<std::uint32_t>());
        // Plays the recorded inputs through the rules again and accepts the game only if the final
        // state has a ranked value.
        if (rules::rankedValueOf(rules::playReplay(replay).state)) {
            // The extra second keeps the replay shorter than the time the server has seen pass
            // since it issued the game. Without the advance the submission would count as too
            // long.
            server.advanceClock(replay.endMs + 1000);
            return {result["GameId"], replay};
        }
    }
    // The ASSERT macros return without a value, so they cannot be used in a function that returns
    // a Game. The failure is recorded and an empty Game handed back.
    ADD_FAILURE() << "the bot cleared none of 400 games";
    return {};
}

// Returns the whole reply, because a refused game also answers with status 200: callers have to
// look at Verified and Error in the FunctionResult.
Reply submit(TestServer& server, const Player& player, const std::string& gameId,
             const std::string& replayText) {
    return server.call("ExecuteCloudScript",
                       cloud("submitGame", {{"GameId", gameId}, {"Replay", replayText}}), player);
}

// Answers -1 when the player has no such statistic, which keeps "never written" apart from a
// stored 0. Tests below rely on the difference.
int statistic(TestServer& server, const Player& player, const std::string& name) {
    const json data = server.call("GetPlayerStatistics", json::object(), player).data();
    for (const auto& s : data["Statistics"])
        if (s["StatisticName"] == name) return s["Value"];
    return -1;
}

TEST(GameCalls, StartGameAnswersTheDocumentedShape) {
    TestServer server(verifiedStatistics);
    const Player ada = server.registerPlayer("ada");
    // Written out instead of using cloud, to send the optional fields RevisionSelection and
    // GeneratePlayStreamEvent along as well.
    const Reply reply =
        server.call("ExecuteCloudScript",
                    {{"FunctionName", "startGame"},
                     {"FunctionParameter", {{"Mission", 400}, {"Level", 0}, {"ScoreSelect", 3}}},
                     {"RevisionSelection", "Live"},
                     {"GeneratePlayStreamEvent", false}},
                    ada);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const json data = reply.data();
    EXPECT_EQ(data["FunctionName"], "startGame");
    EXPECT_TRUE(data["Revision"].is_number_integer());
    EXPECT_TRUE(data["Logs"].is_array());
    EXPECT_TRUE(data["ExecutionTimeSeconds"].is_number());
    EXPECT_FALSE(data.contains("Error"));
    const json result = data["FunctionResult"];
    EXPECT_EQ(result["GameId"].get<std::string>().size(), 32u);
    // A parsed JSON number counts as unsigned only if it is not negative, which clearedGame needs
    // when it reads the seed as a 32-bit unsigned value.
    EXPECT_TRUE(result["Seed"].is_number_unsigned());
    EXPECT_LT(result["Issued"].get<std::int64_t>(), result["Expires"].get<std::int64_t>());

    // An unknown function fails as a function; a request without a name, or a selection that
    // is not ranked, is a bad request.
    const Reply unknown = server.call("ExecuteCloudScript", cloud("grantRubies", {}), ada);
    // The call itself succeeds; the failure is reported in the Error object inside its data.
    ASSERT_EQ(unknown.status, 200);
    EXPECT_EQ(unknown.data()["Error"]["Error"], "CloudScriptNotFound");
    EXPECT_EQ(server.call("ExecuteCloudScript", {{"FunctionParameter", {}}}, ada).error(),
              "InvalidParams");
    EXPECT_EQ(
        server.call("ExecuteCloudScript", cloud("startGame", {{"Mission", 200}}), ada).error(),
        "InvalidParams");
    // No player is passed here, so the call carries no login and is refused for that.
    EXPECT_EQ(server.call("ExecuteCloudScript", cloud("startGame", {{"Mission", 7}})).error(),
              "NotAuthenticated");
}

TEST(GameCalls, AVerifiedGameIsRankedAndItsReplayKept) {
    TestServer server(verifiedStatistics);
    const Player bea = server.registerPlayer("bea", "Beatrix");
    const Game game = clearedGame(server, bea);
    const std::string text = base64(rules::encodeReplay(game.replay));
    const Reply reply = submit(server, bea, game.gameId, text);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const json result = reply.data()["FunctionResult"];
    // Compares the whole object. The value is the score claimed in the replay, which the server
    // accepts only when its own run of the game agrees.
    EXPECT_EQ(result, (json{{"Verified", true},
                            {"StatisticName", "Vantor"},
                            {"Value", game.replay.claimedScore}}));
    EXPECT_EQ(statistic(server, bea, "Vantor"), game.replay.claimedScore);
    const json board =
        server.call("GetLeaderboard", {{"StatisticName", "Vantor"}}, bea).data()["Leaderboard"];
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["StatValue"], game.replay.claimedScore);

    // A second player without any game: she can watch bea's replay, and her own lookup shows the
    // empty case.
    const Player cy = server.registerPlayer("cyd");
    const json watched =
        server
            .call("ExecuteCloudScript",
                  cloud("getReplay", {{"PlayFabId", bea.playerId}, {"StatisticName", "Vantor"}}),
                  cy)
            .data()["FunctionResult"];
    EXPECT_EQ(watched["Found"], true);
    EXPECT_EQ(watched["Value"], game.replay.claimedScore);
    // The stored text comes back exactly as submitted, not encoded anew.
    EXPECT_EQ(watched["Replay"], text);
    // Having no stored game is a normal answer with Found false, not an error.
    EXPECT_EQ(
        server
            .call("ExecuteCloudScript",
                  cloud("getReplay", {{"PlayFabId", cy.playerId}, {"StatisticName", "Vantor"}}), cy)
            .data()["FunctionResult"]["Found"],
        false);
    // The ranking asks which of its rows have a stored game: bea's only.
    const auto listed = [&](const json& players) {
        return server.call(
            "ExecuteCloudScript",
            cloud("listReplays", {{"StatisticName", "Vantor"}, {"PlayFabIds", players}}), cy);
    };
    // Of the three ids, cy has no game and "nobody" is no player; both are left out without an
    // error. With braces, json makes an array of one string here, which is the shape of the
    // answer.
    EXPECT_EQ(listed({cy.playerId, bea.playerId, "nobody"}).data()["FunctionResult"]["PlayFabIds"],
              (json{bea.playerId}));
    EXPECT_EQ(listed(json::array()).data()["FunctionResult"]["PlayFabIds"], json::array());
    // The same id 101 times: the request is refused for its number of entries, even though they
    // name a single player.
    EXPECT_EQ(listed(std::vector<std::string>(101, bea.playerId)).error(), "InvalidParams");

    // A client's own write may not raise it, even below the verified value; one that raises
    // nothing passes.
    const auto stat = [](int value) {
        return json{{"Statistics", {{{"StatisticName", "Vantor"}, {"Value", value}}}}};
    };
    // Above the verified score, so it would raise it. The 0 that follows lies below and is
    // accepted, yet the stored score stays as it is.
    EXPECT_EQ(server.call("UpdatePlayerStatistics", stat(999999), bea).error(), "NotAuthorized");
    EXPECT_EQ(server.call("UpdatePlayerStatistics", stat(0), bea).status, 200);
    // Cy has no value yet, so even 5 is a raise.
    EXPECT_EQ(server.call("UpdatePlayerStatistics", stat(5), cy).error(), "NotAuthorized");
    EXPECT_EQ(statistic(server, bea, "Vantor"), game.replay.claimedScore);
}

TEST(GameCalls, UpdatePlayerStatisticsIsRefusedWholeWhenItRaisesAVerifiedStatistic) {
    TestServer server([](json& title) {
        clientWrittenStatistics(title);
        // Set after the helper has edited the title, so that this flag stands. The first statistic
        // is TimeAttack; Vantor remains open to client writes.
        title["Statistics"][0]["VerifiedOnly"] = true;
    });
    const Player dee = server.registerPlayer("dee");
    // The zeros of a new account pass; TimeAttack is verified, Vantor is not.
    const json zeros = {{"Statistics",
                         {{{"StatisticName", "TimeAttack"}, {"Value", 0}},
                          {{"StatisticName", "Vantor"}, {"Value", 0}}}}};
    ASSERT_EQ(server.call("UpdatePlayerStatistics", zeros, dee).status, 200);
    // Vantor, which the client may write, comes first on purpose of the check: a server storing
    // entry by entry would have saved its 700 before reaching the refused TimeAttack.
    const json both = {{"Statistics",
                        {{{"StatisticName", "Vantor"}, {"Value", 700}},
                         {{"StatisticName", "TimeAttack"}, {"Value", 480}}}}};
    const Reply refused = server.call("UpdatePlayerStatistics", both, dee);
    EXPECT_EQ(refused.error(), "NotAuthorized");
    EXPECT_EQ(refused.body["errorCode"], 1089);
    // Both are 0 and not -1, because the zeros were stored before. The permitted 700 was dropped
    // together with the refused 480.
    EXPECT_EQ(statistic(server, dee, "Vantor"), 0);
    EXPECT_EQ(statistic(server, dee, "TimeAttack"), 0);
}

// The shipped title ranks time attack and the Vantor mode by verified games only: a client's
// raise of either is refused, the zeros of a new account pass.
TEST(GameCalls, TheShippedTitleTakesItsRankedStatisticsOnlyFromVerifiedGames) {
    // No edit of the title here: the flags under test are those that ship.
    TestServer server;
    const Player gil = server.registerPlayer("gil");
    const json zeros = {{"Statistics",
                         {{{"StatisticName", "TimeAttack"}, {"Value", 0}},
                          {{"StatisticName", "Vantor"}, {"Value", 0}}}}};
    EXPECT_EQ(server.call("UpdatePlayerStatistics", zeros, gil).status, 200);
    // One request per statistic, so that the refusal of one cannot hide that the other is open.
    for (const char* name : {"TimeAttack", "Vantor"}) {
        const json raise = {{"Statistics", {{{"StatisticName", name}, {"Value", 480}}}}};
        EXPECT_EQ(server.call("UpdatePlayerStatistics", raise, gil).error(), "NotAuthorized")
            << name;
        EXPECT_EQ(statistic(server, gil, name), 0) << name;
    }
}

TEST(GameCalls, HostileSubmissionsAreRefusedWithTheirCheckAndWriteNothing) {
    TestServer server(verifiedStatistics);
    const Player eve = server.registerPlayer("eve");
    const Player fay = server.registerPlayer("fay");
    const Game game = clearedGame(server, eve);
    const std::string good = rules::encodeReplay(game.replay);

    // Edits a copy and encodes it again, so the bytes are well formed and the refusal comes from
    // the check of the game itself, not from a damaged encoding.
    const auto edited = [&](const std::function<void(rules::Replay&)>& edit) {
        rules::Replay replay = game.replay;
        edit(replay);
        return base64(rules::encodeReplay(replay));
    };
    // A move from the middle on swiped the other way (a replay the game could have written),
    // and one byte of the replay changed on its way (its checksum no longer fits). The move
    // turned is the first whose other way makes another game: on some seeds a swipe changes
    // nothing either way, and that replay is the same game, rightly ranked.
    rules::Replay turned = game.replay;
    bool turnedOne = false;
    for (std::size_t i = turned.inputs.size() / 2; i < turned.inputs.size() && !turnedOne; ++i) {
        // A reference into the replay: flipping it changes the input in place, and it must be set
        // back if the flip makes no difference.
        rules::InputKind& kind = turned.inputs[i].kind;
        if (kind != rules::InputKind::Up && kind != rules::InputKind::Down) continue;
        const rules::InputKind was = kind;
        kind = was == rules::InputKind::Up ? rules::InputKind::Down : rules::InputKind::Up;
        // The claimed score and end still belong to the original game, so a check that no longer
        // passes proves that the turned move led to a different game.
        turnedOne = rules::playReplay(turned).check != rules::ReplayCheck::Passed;
        if (!turnedOne) kind = was;
    }
    ASSERT_TRUE(turnedOne) << "no up or down move of the second half changes the game";
    std::string oneByte = good;
    // Flipping one bit with XOR guarantees a different byte, whatever value was there before.
    oneByte[oneByte.size() / 2] = static_cast<char>(oneByte[oneByte.size() / 2] ^ 0x10);
    rules::Replay huge = game.replay;
    // One input more than the limit allows, so it tests the limit at its edge.
    huge.inputs.assign(rules::kMaxReplayInputs + 1, {rules::InputKind::Up, 0});

    // One submission and the check that must refuse it. A null check means that the refusal is
    // required but its name is left open: what a turned move breaks first depends on the seed.
    const struct {
        const char* name;
        std::string gameId;
        std::string replay;
        const char* check;
    } cases[] = {
        {"an illegal move", game.gameId,
         edited([](rules::Replay& r) { r.inputs.erase(r.inputs.begin()); }), "IllegalInput"},
        {"a cast without its mana", game.gameId, edited([](rules::Replay& r) {
             // Placed after the first input and given the same time, so the order of times stays
             // valid and the missing mana is what makes it illegal.
             r.inputs.insert(
                 r.inputs.begin() + 1,
                 rules::ReplayInput::cast(1, rules::CastTarget::none(), r.inputs[0].atMs));
         }),
         "IllegalInput"},
        {"a deletion without its mana", game.gameId, edited([](rules::Replay& r) {
             // The same idea one place later, with a cast that has a target and takes its time
             // from the input before it.
             r.inputs.insert(
                 r.inputs.begin() + 2,
                 rules::ReplayInput::cast(4, rules::CastTarget::at({0, 0}), r.inputs[1].atMs));
         }),
         "IllegalInput"},
        {"a wrong claimed score", game.gameId,
         edited([](rules::Replay& r) { r.claimedScore += 1000; }), "ScoreMismatch"},
        {"a tampered seed", game.gameId, edited([](rules::Replay& r) { r.seed ^= 1; }),
         "SeedMismatch"},
        {"another selection", game.gameId,
         edited([](rules::Replay& r) { r.selection.scoreselect = 3; }), "SelectionMismatch"},
        {"inputs faster than possible", game.gameId,
         edited([](rules::Replay& r) { r.inputs[6].atMs = r.inputs[5].atMs + 10; }), "TooFast"},
        {"a game longer than the server saw", game.gameId, edited([](rules::Replay& r) {
             // Inputs and end are stretched alike, so the replay stays consistent in itself. For a
             // game of 60,000 ms the server has seen 61,000 ms pass, but the replay now lasts
             // 240,000 ms.
             for (auto& input : r.inputs)
                 input.atMs *= 4;
             r.endMs *= 4;
         }),
         "TooLong"},
        {"a huge input list", game.gameId, base64(rules::encodeReplay(huge)), "BadReplay"},
        {"a truncated replay", game.gameId, base64(good.substr(0, good.size() - 3)), "BadReplay"},
        {"a garbled replay", game.gameId, "not*base64", "BadReplay"},
        {"one move turned", game.gameId, base64(rules::encodeReplay(turned)), nullptr},
        {"one byte changed", game.gameId, base64(oneByte), "BadReplay"},
        {"an unknown game id", "00000000000000000000000000000000", base64(good), "GameNotFound"},
    };
    for (const auto& c : cases) {
        // Nearly all rows use the same real game id, so a refused submission must not use the id
        // up: the good replay is accepted under it after the loop.
        const Reply reply = submit(server, eve, c.gameId, c.replay);
        ASSERT_EQ(reply.status, 200) << c.name << ": " << reply.body;
        const json result = reply.data()["FunctionResult"];
        EXPECT_EQ(result["Verified"], false) << c.name;
        if (c.check) {
            EXPECT_EQ(result["Error"], c.check) << c.name << ": " << result;
        }
        // The default covers a reply without any Message, which then fails here like an empty one.
        EXPECT_FALSE(result.value("Message", "").empty()) << c.name;
    }
    // The replay is good and the id is real; only the player is wrong.
    EXPECT_EQ(submit(server, fay, game.gameId, base64(good)).data()["FunctionResult"]["Error"],
              "NotYourGame");
    // -1, not 0: no refused submission created a statistic, for the owner of the game or for the
    // other player.
    EXPECT_EQ(statistic(server, eve, "Vantor"), -1);
    EXPECT_EQ(statistic(server, fay, "Vantor"), -1);
    EXPECT_EQ(server.queryInteger("SELECT count(*) FROM replays"), 0);

    // The game itself still counts once; its id is then used.
    EXPECT_EQ(submit(server, eve, game.gameId, base64(good)).data()["FunctionResult"]["Verified"],
              true);
    EXPECT_EQ(submit(server, eve, game.gameId, base64(good)).data()["FunctionResult"]["Error"],
              "GameUsed");
    // The second submission of the same game added no further row.
    EXPECT_EQ(server.queryInteger("SELECT count(*) FROM replays"), 1);
}

TEST(GameCalls, GameIdsAreBoundedPerPlayerAndExpire) {
    TestServer server([](json& title) {
        verifiedStatistics(title);
        // Small limits, so that five starts exceed the open games and about ten minutes of clock
        // time end a game's life.
        title["Games"] = {{"OpenGamesPerPlayer", 3}, {"GameLifetimeSeconds", 600}};
    });
    const Player gus = server.registerPlayer("gus");
    std::vector<std::string> ids;
    for (int i = 0; i < 5; ++i) {
        // One millisecond between the starts gives each game its own time of issue, so it is clear
        // which is the oldest.
        server.advanceClock(1);
        ids.push_back(server.call("ExecuteCloudScript", cloud("startGame", {{"Mission", 400}}), gus)
                          .data()["FunctionResult"]["GameId"]);
    }
    // Five were started and three remain: starting a game over the limit succeeds and drops an
    // older one instead.
    EXPECT_EQ(server.queryInteger("SELECT count(*) FROM games"), 3);
    // Played on seed 1 rather than a seed from the server. That does no harm, since both
    // submissions are refused for their game id before the seed matters.
    const std::string replay = base64(rules::encodeReplay(playByBot({400, 0, 1}, 1, 400, 5)));
    EXPECT_EQ(submit(server, gus, ids[0], replay).data()["FunctionResult"]["Error"],
              "GameNotFound");
    // One second past the lifetime of 600. The newest game still has its row, so the answer is
    // GameExpired, where the dropped first game gave GameNotFound.
    server.advanceClock(601 * 1000);
    EXPECT_EQ(submit(server, gus, ids[4], replay).data()["FunctionResult"]["Error"], "GameExpired");
}

TEST(GameCalls, AGameSubmittedTwiceAtOnceCountsOnce) {
    TestServer server(verifiedStatistics);
    const Player hal = server.registerPlayer("hal");
    const Game game = clearedGame(server, hal);
    const std::string text = base64(rules::encodeReplay(game.replay));
    // Sized before the threads start and not resized afterwards: each thread writes to its own
    // element through a reference, so no lock is needed.
    std::vector<json> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back(
            [&] { result = submit(server, hal, game.gameId, text).data()["FunctionResult"]; });
    // All threads must have ended before the results are read.
    for (auto& thread : threads)
        thread.join();
    // Which of the four wins is left to chance; the test fixes only that one does and that the
    // others are told GameUsed.
    int verified = 0;
    for (const auto& result : results) {
        if (result["Verified"] == true) {
            ++verified;
        } else {
            EXPECT_EQ(result["Error"], "GameUsed") << result;
        }
    }
    EXPECT_EQ(verified, 1);
    EXPECT_EQ(statistic(server, hal, "Vantor"), game.replay.claimedScore);
}

}  // namespace
}  // namespace vantor::testing
