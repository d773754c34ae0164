/*
 * Pins down the game record's stored form: which fields exist, in what order, with what defaults,
 * and how they survive a trip through JSON. The tests walk kGameDataFields, whose entries hold a
 * name and a member pointer, and compare it with lists written out by hand, so a change to the
 * table shows up here. The JSON tests write a record, sometimes cut or replace the text, and read
 * it back into a GameDataParse, checking its validity, its data and its lists of missing and
 * mistyped members. The last test reaches the same fields by name through a FieldTable.
 */
#include "app/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/FieldTable.h"

namespace vantor {
namespace {

// Position of a field in the table, or -1 when no entry has that name, so an absent field fails a
// comparison with its expected index.
int indexOf(std::string_view name) {
    for (size_t i = 0; i < kGameDataFields.size(); ++i) {
        if (kGameDataFields[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

TEST(GameDataFields, AreUniqueAndInFileOrder) {
    std::set<std::string_view> names;
    for (const GameDataField& field : kGameDataFields) {
        EXPECT_TRUE(names.insert(field.name).second) << field.name;
        // Exactly one of the two member pointers is set. The other tests rely on this when they
        // pick which one to dereference.
        EXPECT_NE(field.intMember == nullptr, field.textMember == nullptr) << field.name;
    }
    // Fixed points along the table. A field inserted or removed in the middle shifts every later
    // landmark, so the failures begin just after the change.
    const std::pair<std::string_view, int> landmarks[] = {
        {"music", 0},
        {"agree", 12},
        {"magic1", 13},
        {"magic8", 20},
        {"tutorial", 30},
        {"TimeChk", 31},
        {"DisplayName", 41},
        {"totalruby", 42},
        {"totalmagic8", 50},
        {"rankscore", 54},
        {"level01score", 55},
        {"level60score", 114},
        {"level70score", 115},
        {"magicchk", 122},
        {"mission1chk", 123},
        {"adview", 136},
        {"owedRubies", 137},
        {"LastTimeUtc", 138},
        {"LastgiftTimeUtc", 139},
        {"unsentAdViews", 140},
        {"unsentScores", 141},
        {"pendingChanges", 142},
        {"unsentGames", 143},
    };
    for (const auto& [name, index] : landmarks)
        EXPECT_EQ(indexOf(name), index) << name;
    // The sixty level scores are contiguous: level 1 sits at 54 + 1 = 55 and level 60 at 54 + 60 =
    // 114. Names pad the number to two digits, as in level01score.
    for (int level = 1; level <= 60; ++level) {
        char name[16];
        std::snprintf(name, sizeof name, "level%02dscore", level);
        EXPECT_EQ(indexOf(name), 54 + level);
    }
}

TEST(GameDataFields, HaveTheirDefaults) {
    // These sets name only the exceptions. An int outside startAtOne must begin at 0 and a text
    // outside startAtLaunchDate must begin empty, so a new text field, or one with another
    // default, has to be entered here.
    const std::set<std::string_view> startAtOne = {"music", "sound", "runelv", "magicchk"};
    const std::set<std::string_view> startAtLaunchDate = {"LastTime", "LastgiftTime"};
    const std::set<std::string_view> texts = {
        "TimeChk",      "LastTime",      "LastgiftTime", "playerId",        "playerPw",
        "playerName",   "GGKeyEmail",    "GGKeyPass",    "FBKeyEmail",      "FBKeyPass",
        "DisplayName",  "owedRubies",    "LastTimeUtc",  "LastgiftTimeUtc", "unsentAdViews",
        "unsentScores", "pendingChanges", "unsentGames"};
    GameData data;
    for (const GameDataField& field : kGameDataFields) {
        EXPECT_EQ(field.isInt(), !texts.count(field.name)) << field.name;
        if (field.isInt()) {
            EXPECT_EQ(data.*field.intMember, startAtOne.count(field.name) ? 1 : 0) << field.name;
        } else {
            EXPECT_EQ(data.*field.textMember,
                      startAtLaunchDate.count(field.name) ? "06/01/2020 19:02:57" : "")
                << field.name;
        }
    }
}

TEST(GameDataJson, IsOneMemberPerLineWithFourSpacesAndNoTrailingBreak) {
    GameData data;
    data.playerName = "룬 \"quoted\"";
    std::string json = gameDataToJson(data);
    // The prefix is compared up to the second comma, 33 characters, which fixes the indent, the
    // space after each colon and the unquoted ints.
    EXPECT_EQ(json.substr(0, 33), "{\n    \"music\": 1,\n    \"sound\": 1,");
    EXPECT_NE(json.find("\n    \"TimeChk\": \"\",\n"), std::string::npos);
    EXPECT_NE(json.find("\n    \"playerName\": \"룬 \\\"quoted\\\"\",\n"), std::string::npos);
    EXPECT_EQ(json.substr(json.size() - 50),
              "\n    \"pendingChanges\": \"\",\n    \"unsentGames\": \"\"\n}");
    EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 145);  // braces + 144 members
}

TEST(GameDataJson, ReadsBackWhatItWrites) {
    GameData data;
    // One value of each awkward sort: a plain int, a negative one and a text with a non-ASCII
    // letter.
    data.mission = 400;
    data.level37score = -5;
    data.FBKeyPass = "pässword";
    GameDataParse parsed = gameDataFromJson(gameDataToJson(data));
    ASSERT_TRUE(parsed.valid);
    EXPECT_TRUE(parsed.missing.empty());
    EXPECT_TRUE(parsed.wrongType.empty());
    EXPECT_EQ(parsed.data, data);
}

TEST(GameDataJson, MissingAndUnknownMembersAreForgiven) {
    GameDataParse parsed = gameDataFromJson(R"({"mission": 7, "futureField": [1, 2]})");
    ASSERT_TRUE(parsed.valid);
    GameData expected;
    expected.mission = 7;
    EXPECT_EQ(parsed.data, expected);
    // Of the 144 members only mission was given, which leaves 143. The unknown futureField counts
    // neither as missing nor as mistyped.
    EXPECT_EQ(parsed.missing.size(), 143u);
    EXPECT_TRUE(parsed.wrongType.empty());
}

// Files written before the members that came after "adview" end there: every member they hold
// reads as it did, and the later ones start empty.
TEST(GameDataJson, AFileFromBeforeTheLaterMembersReadsAsBefore) {
    GameData data;
    data.mission = 3;
    data.playerName = "guest";
    data.adview = 12;
    data.owedRubies = "mission1";
    data.LastTimeUtc = "2026-07-01T12:00:00Z";
    data.unsentAdViews = "A=1";
    data.unsentScores = "{}";
    data.pendingChanges = "[]";
    data.unsentGames = "{}";
    const std::string json = gameDataToJson(data);
    const std::vector<std::string> later = {"owedRubies",     "LastTimeUtc",   "LastgiftTimeUtc",
                                            "unsentAdViews",  "unsentScores",  "pendingChanges",
                                            "unsentGames"};
    // Each round ends the file one member later. With cut 0 all seven later members are absent;
    // with cut 6 only unsentGames is.
    for (size_t cut = 0; cut < later.size(); ++cut) {
        SCOPED_TRACE(later[cut]);
        // The search starts at the comma before the member, so the cut drops that comma too and
        // the added brace closes a well-formed object.
        const size_t last = json.find(",\n    \"" + later[cut] + "\"");
        ASSERT_NE(last, std::string::npos);
        GameDataParse parsed = gameDataFromJson(json.substr(0, last) + "\n}");
        ASSERT_TRUE(parsed.valid);
        // Missing members are reported in table order, even LastgiftTimeUtc, which was empty in
        // the written record anyway.
        EXPECT_EQ(parsed.missing, std::vector<std::string>(later.begin() + cut, later.end()));
        EXPECT_TRUE(parsed.wrongType.empty());
        GameData expected = data;
        // Only the members that were cut off go back to empty; those before the cut must keep the
        // values written above.
        for (size_t missing = cut; missing < later.size(); ++missing)
            expected.*kGameDataFields[static_cast<size_t>(indexOf(later[missing]))].textMember =
                std::string();
        EXPECT_EQ(parsed.data, expected);
    }
}

TEST(GameDataJson, AMemberOfTheWrongTypeTakesItsDefault) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"music": "0"})", "music"},
        {R"({"music": 0.5})", "music"},
        {R"({"music": false})", "music"},
        {R"({"music": null})", "music"},
        {R"({"music": 2147483648})", "music"},
        {R"({"music": -2147483649})", "music"},
        {R"({"playerId": 12})", "playerId"},
        {R"({"LastTime": {}})", "LastTime"},
        // Too large even for a double: the reader would refuse the whole text over it.
        {R"({"music": 1e999})", "music"},
        {R"({"music": -1E+400})", "music"},
        {R"({"music": 123456789012345678901234567890})", "music"},
    };
    for (const auto& [json, member] : cases) {
        GameDataParse parsed = gameDataFromJson(json);
        ASSERT_TRUE(parsed.valid) << json;
        // The default of music is 1, so a reader that turned "0", 0.5 or false into 0 would fail
        // here.
        EXPECT_EQ(parsed.data, GameData{}) << json;
        EXPECT_EQ(parsed.wrongType, std::vector<std::string>{member}) << json;
    }
    // Inside a text, the same characters are text.
    EXPECT_EQ(gameDataFromJson(R"({"LastTime": "1e999 \" -1e400"})").data.LastTime,
              "1e999 \" -1e400");
    // The limits themselves are ints.
    GameDataParse limits = gameDataFromJson(R"({"level":-2147483648,"mission":2147483647})");
    // The smallest int is spelled as a subtraction because 2147483648 by itself does not fit an
    // int.
    EXPECT_EQ(limits.data.level, -2147483647 - 1);
    EXPECT_EQ(limits.data.mission, 2147483647);
    EXPECT_TRUE(limits.wrongType.empty());
}

TEST(GameDataJson, TextThatIsNotAnObjectIsInvalid) {
    // An unclosed object is refused as a whole, although its one member could be read.
    for (const char* json : {"", "[]", "42", "\"text\"", "{\"music\": 1", "garbage"}) {
        GameDataParse parsed = gameDataFromJson(json);
        EXPECT_FALSE(parsed.valid) << json;
        EXPECT_FALSE(parsed.error.empty()) << json;
    }
}

TEST(GameDataFieldTable, ReachesEveryFieldByName) {
    GameData data;
    FieldTable table;
    // The table works on this very record: what set stores by name is read from data directly
    // below, so data has to outlive the table.
    describeFields(data, table);
    ASSERT_EQ(table.names().size(), kGameDataFields.size());
    EXPECT_EQ(table.names().front(), "music");
    EXPECT_TRUE(table.set("mission", "200"));
    EXPECT_TRUE(table.set("playerId", "7x@host"));
    // Values arrive as text and are converted to the field's type; one that is no number is turned
    // down for an int field.
    EXPECT_FALSE(table.set("level", "ten"));
    EXPECT_EQ(data.mission, 200);
    EXPECT_EQ(data.playerId, "7x@host");
    EXPECT_EQ(table.get("LastTime"), "06/01/2020 19:02:57");
    EXPECT_EQ(table.get("magicchk"), "1");
}

}  // namespace
}  // namespace vantor
