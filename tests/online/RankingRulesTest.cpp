/*
 * Checks the text rules of a leaderboard: which title and colour a rank text gets, what the three
 * texts of a row say, whose row counts as the player's own, what a nameless player is called, and
 * which entries of a JSON reply are kept. Most tests walk a table of cases and print the input
 * beside a failed check. Entry positions count from zero and rank texts from one, so position 0
 * shows as "1". The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "online/LeaderboardRows.h"
#include "online/RankTitles.h"

namespace vantor::rankings {
namespace {

TEST(RankTitles, APositionGetsItsTitleAndColour) {
    struct Case {
        const char* rankText;
        const char* english;
        const char* korean;
        TitleColour colour;
    };
    // The cases sit on both sides of each band's edge: "3" and "4", "10" and "11", "20" and "21".
    // The empty text must give a position too, the one titled Trainee. White is a real colour
    // here, not a sign that none was found.
    const Case cases[] = {
        {"", "Trainee", "연습생", TitleColour::White},
        {"1", "Vantor", "반토르", TitleColour::Yellow},
        {"2", "Master", "반토르마스터", TitleColour::Green},
        {"3", "Expert", "최고소환사", TitleColour::Blue},
        {"4", "Proficient", "상급소환사", TitleColour::White},
        {"10", "Proficient", "상급소환사", TitleColour::White},
        {"11", "Competent", "중급소환사", TitleColour::White},
        {"15", "Competent", "중급소환사", TitleColour::White},
        {"20", "Competent", "중급소환사", TitleColour::White},
        {"21", "Beginner", "하급소환사", TitleColour::White},
        {"50", "Beginner", "하급소환사", TitleColour::White},
    };
    for (const Case& c : cases) {
        const auto position = positionOf(c.rankText);
        // These asserts end the test before an empty optional would be dereferenced.
        ASSERT_TRUE(position) << c.rankText;
        const auto title = rankTitle(*position);
        ASSERT_TRUE(title) << c.rankText;
        EXPECT_STREQ(titleText(*title, 0), c.english) << c.rankText;
        EXPECT_STREQ(titleText(*title, 1), c.korean) << c.rankText;
        // Languages 1 and 2 both expect the Korean text; language 0 gives the English one.
        EXPECT_STREQ(titleText(*title, 2), c.korean) << c.rankText;
        EXPECT_EQ(title->colour, c.colour) << c.rankText;
    }
    // The two steps refuse different things. Text that is no number stops at positionOf, while a
    // negative number parses and it is rankTitle that has no title for -1.
    EXPECT_EQ(rankTitle(-1), std::nullopt);
    EXPECT_EQ(positionOf("x1"), std::nullopt);
    EXPECT_EQ(positionOf("-3"), -3);
}

TEST(RankTitles, OnlyTheTopThreeRankTextsAreColoured) {
    EXPECT_EQ(rankTextColour("1"), TitleColour::Yellow);
    EXPECT_EQ(rankTextColour("2"), TitleColour::Green);
    EXPECT_EQ(rankTextColour("3"), TitleColour::Blue);
    // "01" has the value of "1" but gets no colour, so the text itself is matched and not its
    // number. The answer here is no colour at all, where rankTitle gives White.
    for (const char* other : {"", "4", "10", "01"})
        EXPECT_EQ(rankTextColour(other), std::nullopt) << other;
}

TEST(LeaderboardRows, TheTextsOfAnEntry) {
    struct Case {
        Ranking ranking;
        int statValue, position;
        RowTexts texts;
    };
    // A time attack stat is 600 less the seconds taken: 480 gives 600 - 480 = 120, shown as
    // "02:00", and 535 gives 65, shown as "01:05". The other ranking shows its stat unchanged and
    // leaves timeScore empty. In both, a stat of 0 blanks rank and score, whatever the position.
    const Case cases[] = {
        // No time recorded: neither rank nor time.
        {Ranking::TimeAttack, 0, 4, {"", "", "600"}},
        {Ranking::TimeAttack, 480, 0, {"1", "02:00", "120"}},
        {Ranking::TimeAttack, 535, 9, {"10", "01:05", "65"}},
        {Ranking::TimeAttack, 599, 19, {"20", "00:01", "1"}},
        {Ranking::Vantor, 0, 3, {"", "", ""}},
        {Ranking::Vantor, 24000, 10, {"11", "24000", ""}},
        {Ranking::Vantor, 7, 20, {"21", "7", ""}},
    };
    for (const Case& c : cases) {
        const RowTexts texts = rowTexts(c.ranking, {"name", c.statValue, c.position, "id"});
        EXPECT_EQ(texts.rank, c.texts.rank) << c.statValue;
        EXPECT_EQ(texts.score, c.texts.score) << c.statValue;
        EXPECT_EQ(texts.timeScore, c.texts.timeScore) << c.statValue;
    }
}

TEST(LeaderboardRows, ClockTextCountsMinutesWithinTheHour) {
    EXPECT_EQ(clockText(0), "00:00");
    EXPECT_EQ(clockText(59), "00:59");
    EXPECT_EQ(clockText(600), "10:00");
    // 3725 seconds are 62 minutes and 5 seconds; the full hour is dropped, which leaves 62 - 60 =
    // 2 minutes.
    EXPECT_EQ(clockText(3725), "02:05");
}

// Names are compared exactly, case included. As no id is passed in, another player of the same
// name is marked too. Two empty names must not match, or a nameless player would own every
// nameless row.
TEST(LeaderboardRows, TheOwnRowAndItsNamesakesButNeverANamelessPlayer) {
    EXPECT_TRUE(isOwnRow("Alice", "Alice"));
    EXPECT_FALSE(isOwnRow("alice", "Alice"));
    EXPECT_FALSE(isOwnRow("Bob", "Alice"));
    EXPECT_FALSE(isOwnRow("", ""));
}

TEST(LeaderboardRows, ANamelessPlayerShowsAsAGuestWithTheStartOfTheId) {
    struct Case {
        const char* displayName;
        const char* playerId;
        const char* word;
        const char* shown;
    };
    // The guest name is the caller's word and the first four characters of the id in capitals, so
    // "d5df89ebf6830425" gives "D5DF". With no id the space after the word goes as well.
    const Case cases[] = {
        {"", "d5df89ebf6830425", "Guest", "Guest D5DF"},
        {"", "D5DF89EBF6830425", "손님", "손님 D5DF"},
        {"", "a1", "Guest", "Guest A1"},  // a short id as it is
        {"", "", "Guest", "Guest"},       // no id in the reply
        // A chosen name is shown as it stands, whatever the id.
        {"Alice", "d5df89ebf6830425", "Guest", "Alice"},
        {"guest", "", "손님", "guest"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownName({c.displayName, 0, 0, c.playerId}, c.word), c.shown) << c.playerId;
}

TEST(LeaderboardRows, AReplyGivesItsEntriesAndSkipsMalformedOnes) {
    // Five elements go in and three come out, in their order. A StatValue that is text drops its
    // entry, and so does the bare 7. A name or id that is absent, or an id that is a number, just
    // becomes empty.
    const auto entries = entriesOf(nlohmann::json::parse(R"({"Leaderboard": [
        {"DisplayName": "Aria", "StatValue": 900, "Position": 0},
        {"PlayFabId": "d5df89ebf6830425", "StatValue": 800, "Position": 1},
        {"DisplayName": "Odd", "StatValue": "lots", "Position": 2},
        7,
        {"DisplayName": "Cass", "PlayFabId": 12, "StatValue": 500, "Position": 3}]})"));
    ASSERT_TRUE(entries);
    // The size is asserted because the lines below index up to entry 2.
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].displayName, "Aria");
    EXPECT_EQ((*entries)[1].displayName, "");
    EXPECT_EQ((*entries)[1].position, 1);
    EXPECT_EQ((*entries)[1].playerId, "d5df89ebf6830425");
    EXPECT_EQ((*entries)[0].playerId, "");
    EXPECT_EQ((*entries)[2].playerId, "");  // not a text: no id
    EXPECT_EQ((*entries)[2].statValue, 500);
    // A reply without the "Leaderboard" key gives no list at all, so a caller can tell it from a
    // reply that was read.
    EXPECT_EQ(entriesOf(nlohmann::json::parse(R"({"Leader": []})")), std::nullopt);
}

}  // namespace
}  // namespace vantor::rankings
