// Statistics with the title's aggregation, and the leaderboards ranked on them.

#include "tests/server/TestServer.h"

#include <gtest/gtest.h>

namespace vantor::testing {
namespace {

using nlohmann::json;

// Body of an update with a single entry. The extra pair of braces around the entry makes
// Statistics an array of one object; without it the JSON library would build a bare object, which
// is not the list the call takes.
json stat(const std::string& name, int value) {
    return {{"Statistics", {{{"StatisticName", name}, {"Value", value}}}}};
}

// Reads a player's statistics back as a map from name to value, so that tests can compare whole
// sets without depending on the order of the reply. The request can narrow the set with
// StatisticNames; the default asks for all of them.
std::map<std::string, int> statistics(TestServer& server, const Player& player,
                                      const json& request = json::object()) {
    std::map<std::string, int> result;
    const Reply reply = server.call("GetPlayerStatistics", request, player);
    const json data = reply.data();
    for (const auto& s : data["Statistics"])
        result[s["StatisticName"]] = s["Value"];
    return result;
}

TEST(StatisticCalls, MaxAggregationKeepsTheBestValue) {
    TestServer server(clientWrittenStatistics);
    const Player ola = server.registerPlayer("ola");
    EXPECT_TRUE(statistics(server, ola).empty());
    // Two entries in one request, both zero: a first value of 0 has to be accepted like any other.
    const Reply first = server.call("UpdatePlayerStatistics",
                                    {{"Statistics",
                                      {{{"StatisticName", "TimeAttack"}, {"Value", 0}},
                                       {{"StatisticName", "Vantor"}, {"Value", 0}}}}},
                                    ola);
    ASSERT_EQ(first.status, 200) << first.body;
    server.call("UpdatePlayerStatistics", stat("Vantor", 5120), ola);
    // Lower than the 5120 already stored, so it succeeds without changing anything; 480 for
    // TimeAttack beats its 0 and replaces it.
    server.call("UpdatePlayerStatistics", stat("Vantor", 900), ola);
    server.call("UpdatePlayerStatistics", stat("TimeAttack", 480), ola);
    EXPECT_EQ(statistics(server, ola),
              (std::map<std::string, int>{{"TimeAttack", 480}, {"Vantor", 5120}}));
    // With a name filter the TimeAttack value must be left out although the player has one.
    EXPECT_EQ(statistics(server, ola, {{"StatisticNames", {"Vantor"}}}),
              (std::map<std::string, int>{{"Vantor", 5120}}));
}

TEST(StatisticCalls, UnknownStatisticsAndBadEntriesAreRefusedWholesale) {
    TestServer server(clientWrittenStatistics);
    const Player pat = server.registerPlayer("pat");
    // The valid entry comes first on purpose: a server that applied entries one by one would have
    // stored Vantor = 10 before it reached the unknown Kills.
    const Reply unknown = server.call("UpdatePlayerStatistics",
                                      {{"Statistics",
                                        {{{"StatisticName", "Vantor"}, {"Value", 10}},
                                         {{"StatisticName", "Kills"}, {"Value", 1}}}}},
                                      pat);
    EXPECT_EQ(unknown.error(), "StatisticNotFound");
    // In turn: a string in place of the list, an entry without a value, a number sent as text, a
    // value above the signed 32-bit maximum of 2147483647, and no list at all.
    for (const json& bad :
         {json{{"Statistics", "Vantor"}}, json{{"Statistics", {{{"StatisticName", "Vantor"}}}}},
          json{{"Statistics", {{{"StatisticName", "Vantor"}, {"Value", "10"}}}}},
          json{{"Statistics", {{{"StatisticName", "Vantor"}, {"Value", 3000000000LL}}}}},
          json::object()})
        EXPECT_EQ(server.call("UpdatePlayerStatistics", bad, pat).error(), "InvalidParams") << bad;
    // Covers the unknown name and all the malformed bodies at once: none may leave a value behind,
    // not even the valid half of the first request.
    EXPECT_TRUE(statistics(server, pat).empty());
}

TEST(StatisticCalls, ClientWritesNeedTheTitlePermission) {
    TestServer server([](json& title) {
        clientWrittenStatistics(title);  // refused by the permission alone
        // Set after the helper has edited the title, so the refusal holds whatever the helper
        // wrote.
        title["ClientPermissions"]["PostPlayerStatistics"] = false;
    });
    const Player quin = server.registerPlayer("quin");
    // The statistic and value are valid, so NotAuthorized can only come from the permission.
    EXPECT_EQ(server.call("UpdatePlayerStatistics", stat("Vantor", 1), quin).error(),
              "NotAuthorized");
    EXPECT_TRUE(statistics(server, quin).empty());
}

TEST(StatisticCalls, LeaderboardIsSortedWithZeroBasedPositionsTiesInOrderReachedAndNames) {
    TestServer server(clientWrittenStatistics);
    std::vector<Player> players;
    // The order matters: scores are posted in this sequence, so the three players with 300 reach
    // it as ray, tia, vic, which is the order the ties must keep. Indexes into players follow it
    // too: 0 is ray, 1 is sam.
    const std::vector<std::pair<std::string, int>> scores = {
        {"ray", 300}, {"sam", 900}, {"tia", 300}, {"uma", 500}, {"vic", 300}};
    for (const auto& [name, score] : scores) {
        // uma registers without a display name, to check that her row leaves the field out instead
        // of showing an empty one.
        players.push_back(server.registerPlayer(name, name == "uma" ? "" : "Name " + name));
        server.call("UpdatePlayerStatistics", stat("Vantor", score), players.back());
    }
    // ray raises nothing (Max keeps 300) and keeps his place before tia and vic.
    server.call("UpdatePlayerStatistics", stat("Vantor", 100), players[0]);

    const Reply board = server.call(
        "GetLeaderboard",
        {{"StatisticName", "Vantor"}, {"StartPosition", 0}, {"MaxResultsCount", 50}}, players[0]);
    ASSERT_EQ(board.status, 200) << board.body;
    const json rows = board.data()["Leaderboard"];
    ASSERT_EQ(rows.size(), 5u);
    // Sorted by value from the highest, then by who reached it first. Both lists are indexed by
    // position, so they must be changed together with the scores.
    const std::vector<std::string> order = {"sam", "uma", "ray", "tia", "vic"};
    const std::vector<int> values = {900, 500, 300, 300, 300};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["Position"], i);
        EXPECT_EQ(rows[i]["StatValue"], values[i]);
        if (order[i] == "uma")
            EXPECT_FALSE(rows[i].contains("DisplayName"));
        else
            EXPECT_EQ(rows[i]["DisplayName"], "Name " + order[i]);
    }
    EXPECT_EQ(rows[0]["PlayFabId"], players[1].playerId);
    EXPECT_EQ(board.data()["Version"], 0);

    const Reply page = server.call(
        "GetLeaderboard",
        {{"StatisticName", "Vantor"}, {"StartPosition", 2}, {"MaxResultsCount", 2}}, players[0]);
    // Positions 2 and 3 of the five, ray and tia. Position counts from the top of the board, not
    // of the page, so the first row here says 2 and not 0.
    ASSERT_EQ(page.data()["Leaderboard"].size(), 2u);
    EXPECT_EQ(page.data()["Leaderboard"][0]["Position"], 2);
    EXPECT_EQ(page.data()["Leaderboard"][0]["PlayFabId"], players[0].playerId);
    // Nobody has posted TimeAttack, and a statistic the title defines but nobody holds gives an
    // empty list, not an error.
    EXPECT_TRUE(server
                    .call("GetLeaderboard", {{"StatisticName", "TimeAttack"}, {"StartPosition", 0}},
                          players[0])
                    .data()["Leaderboard"]
                    .empty());
}

TEST(StatisticCalls, LeaderboardCapsAtOneHundredRowsAndChecksItsRequest) {
    TestServer server(clientWrittenStatistics);
    const Player first = server.registerPlayer("wes");
    server.call("UpdatePlayerStatistics", stat("TimeAttack", 1), first);
    // With wes this makes 105 players on the board, five more than the cap, so the 100 rows below
    // cannot simply be everyone.
    for (int i = 0; i < 104; ++i) {
        const Player p = server.registerPlayer(withNumber("p", 1000 + i));
        server.call("UpdatePlayerStatistics", stat("TimeAttack", i), p);
    }
    const Reply board = server.call(
        "GetLeaderboard",
        {{"StatisticName", "TimeAttack"}, {"StartPosition", 0}, {"MaxResultsCount", 500}}, first);
    // A request for 500 is cut to the cap rather than refused.
    EXPECT_EQ(board.data()["Leaderboard"].size(), 100u);
    // Leaving out both StartPosition and MaxResultsCount is allowed; the page size is then 10.
    EXPECT_EQ(server.call("GetLeaderboard", {{"StatisticName", "TimeAttack"}}, first)
                  .data()["Leaderboard"]
                  .size(),
              10u);

    EXPECT_EQ(
        server.call("GetLeaderboard", {{"StatisticName", "Kills"}, {"StartPosition", 0}}, first)
            .error(),
        "StatisticNotFound");
    // In turn: no statistic name, a negative start, a page of zero rows, and a start sent as text.
    // Too small a count is refused, while too large a one is only capped.
    for (const json& bad :
         {json{{"StartPosition", 0}}, json{{"StatisticName", "Vantor"}, {"StartPosition", -1}},
          json{{"StatisticName", "Vantor"}, {"MaxResultsCount", 0}},
          json{{"StatisticName", "Vantor"}, {"StartPosition", "0"}}})
        EXPECT_EQ(server.call("GetLeaderboard", bad, first).error(), "InvalidParams") << bad;
}

}  // namespace
}  // namespace vantor::testing
