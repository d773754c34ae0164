// Ranked games on the client: which games rank, the server's game and verdict as read from
// its replies, and the games kept until the server has answered for them.

#include <gtest/gtest.h>

#include "progression/RankedGames.h"
#include "rules/MissionCodes.h"

namespace vantor::ranked {
namespace {

using nlohmann::json;

// Mission, level and login all have to fit. At level 0, Time Attack and Vantor rank for logins 2
// and 3, while the same missions with login 1 or 0 do not. Vantor at level 4 fails even with login
// 2.
TEST(RankedGames, OnlyTimeAttackAndTheVantorModeOfALinkedAccountRank) {
    const struct {
        int mission, level, login;
        bool ranks;
    } cases[] = {
        {MissionCode::kTimeAttack, 0, 2, true},  {MissionCode::kTimeAttack, 0, 3, true},
        {MissionCode::kVantor, 0, 2, true},      {MissionCode::kVantor, 0, 3, true},
        {MissionCode::kTimeAttack, 0, 1, false}, {MissionCode::kVantor, 0, 1, false},
        {MissionCode::kVantor, 0, 0, false},     {MissionCode::kVantor, 4, 2, false},
        {MissionCode::kMoveMode, 0, 2, false},   {MissionCode::kPractice, 0, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ranksOnline(c.mission, c.level, c.login), c.ranks)
            << c.mission << " " << c.level << " login " << c.login;
}

TEST(RankedGames, ReadsTheGameAndTheVerdictFromTheReplies) {
    // The seed is the highest value 32 unsigned bits hold, so reading it through a signed int
    // would break this case. The bad list below has the next number up, 4294967296, which must be
    // refused rather than wrap to 0.
    const json good = json::parse(
        R"({"FunctionName":"startGame","FunctionResult":{"GameId":"0a1b2c3d4e5f60718293a4b5c6d7e8f9",
            "Seed":4294967295,"Issued":1,"Expires":2}})");
    EXPECT_EQ(ticketOf(good), (Ticket{"0a1b2c3d4e5f60718293a4b5c6d7e8f9", 4294967295u}));
    // Each reply must give an empty ticket and not throw, even when FunctionResult is absent or
    // the whole reply is an array. The id has to be non-empty hex and the seed a JSON number: "1"
    // in quotes is refused.
    for (const char* bad : {
             R"({"FunctionName":"startGame"})",
             R"({"Error":{"Error":"CloudScriptNotFound"}})",
             R"({"FunctionResult":{"GameId":"","Seed":1}})",
             R"({"FunctionResult":{"GameId":"not hex!","Seed":1}})",
             R"({"FunctionResult":{"GameId":"ab","Seed":-1}})",
             R"({"FunctionResult":{"GameId":"ab","Seed":4294967296}})",
             R"({"FunctionResult":{"GameId":"ab","Seed":"1"}})",
             R"([])",
         })
        EXPECT_FALSE(ticketOf(json::parse(bad))) << bad;

    // GameUsed is kept apart from the other refusals because it is what a resend gets when the
    // first reply was lost: the game already counted. The Retry rows leave error empty, even where
    // the reply carries a backend error name.
    const struct {
        const char* reply;
        Outcome outcome;
        const char* statistic;
        int value;
        const char* error;
    } verdicts[] = {
        {R"({"FunctionResult":{"Verified":true,"StatisticName":"TimeAttack","Value":535}})",
         Outcome::Ranked, "TimeAttack", 535, ""},
        {R"({"FunctionResult":{"Verified":false,"Error":"GameUsed","Message":"m"}})",
         Outcome::Counted, "", 0, "GameUsed"},
        {R"({"FunctionResult":{"Verified":false,"Error":"ScoreMismatch","Message":"m"}})",
         Outcome::Refused, "", 0, "ScoreMismatch"},
        {R"({"FunctionResult":{"Verified":false,"Error":"GameExpired","Message":"m"}})",
         Outcome::Refused, "", 0, "GameExpired"},
        // No verdict: nothing says the game counted, so it is sent again.
        {R"({"Error":{"Error":"CloudScriptNotFound"}})", Outcome::Retry, "", 0, ""},
        {R"({"FunctionResult":{"Verified":"yes"}})", Outcome::Retry, "", 0, ""},
    };
    for (const auto& v : verdicts) {
        const SubmitAnswer answer = readSubmitReply(json::parse(v.reply));
        EXPECT_EQ(answer.outcome, v.outcome) << v.reply;
        EXPECT_EQ(answer.statistic, v.statistic) << v.reply;
        EXPECT_EQ(answer.value, v.value) << v.reply;
        EXPECT_EQ(answer.error, v.error) << v.reply;
    }
}

// The number makes both the id and the score, so game(12) is "a12" with 1200. The ids stay hex
// digits, as ticketOf demands of a game id.
UnsentGame game(int n, const char* statistic = "Vantor") {
    return {"a" + std::to_string(n), "AAAA", statistic, 100 * n};
}

TEST(RankedGames, UnsentGamesAreKeptByAccountBoundedAndReadBack) {
    UnsentByPlayer unsent;
    keepUnsent(unsent, "P1", game(1));
    keepUnsent(unsent, "P1", game(1));  // the same game twice is kept once
    keepUnsent(unsent, "P2", game(2, "TimeAttack"));
    keepUnsent(unsent, "", game(3));                   // nobody's
    keepUnsent(unsent, "P1", {"", "AAAA", "Vantor", 1});  // no game id
    keepUnsent(unsent, "P1", {"a4", "", "Vantor", 1});    // no replay
    keepUnsent(unsent, "P1", {"a5", "AAAA", "practice", 1});
    keepUnsent(unsent, "P1",
               {"a6", std::string(kMaxUnsentReplayText + 1, 'A'), "Vantor", 1});
    // Checked before the lookups by account, since operator[] would itself add a missing one. The
    // game without an account must not have made a third entry.
    ASSERT_EQ(unsent.size(), 2u);
    EXPECT_EQ(unsent["P1"], std::vector<UnsentGame>{game(1)});
    EXPECT_EQ(unsentFromText(unsentToText(unsent)), unsent);

    // P1 already holds a1, so this brings it to three games over the limit: a1, a10 and a11 drop
    // out and a12 is left in front.
    for (int n = 10; n < 10 + static_cast<int>(kMaxUnsentGames) + 2; ++n)
        keepUnsent(unsent, "P1", game(n));
    ASSERT_EQ(unsent["P1"].size(), kMaxUnsentGames);
    EXPECT_EQ(unsent["P1"].front(), game(12));  // the oldest went first
    // a2 was P2's last game, so the account's entry goes with it.
    forgetUnsent(unsent, "P2", "a2");
    EXPECT_EQ(unsent.count("P2"), 0u);
    forgetUnsent(unsent, "P1", "a12");
    EXPECT_EQ(unsent["P1"].front(), game(13));

    EXPECT_EQ(unsentToText({}), "");
    // Unreadable text gives an empty result instead of an exception. In the last case the list is
    // well formed but its one game is not accepted, and no empty account may remain.
    for (const char* damaged : {"", "not json", "[]", R"({"P1":"x"})", R"({"P1":[1,"a"]})",
                                R"({"P1":[{"game":"zz","replay":"A","statistic":"Vantor"}]})"})
        EXPECT_TRUE(unsentFromText(damaged).empty()) << damaged;
}

}  // namespace
}  // namespace vantor::ranked
