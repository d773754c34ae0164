/*
 * Checks how a choice of mode or level becomes the mission, level and scoreselect codes in
 * GameData, first through the button functions and then through the text option. Campaign play
 * takes two steps in a fixed order: missionSelect stores the mission, then levelSelect reads it to
 * derive scoreselect. The other modes write all three codes at once. applyModeOption must end in
 * the same codes as the buttons, or refuse the text with an error.
 */
#include "progression/GameSelectManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/DataController.h"
#include "app/GameData.h"
#include "progression/ModeOption.h"

namespace vantor {
namespace {

// The three codes a selection leaves behind, compared together because a stale one would pair a
// mode with another mode's level or score goal.
struct Codes {
    int mission, level, scoreselect;
};

TEST(GameSelectManager, LevelButtonsDeriveTheScoreGoalFromTheMissionStoredBefore) {
    struct Case {
        int mission, level, scoreselectBefore;
        Codes expected;
    };
    // Rows that expect scoreselect to be written start from a different value, so a skipped write
    // fails. Rows that expect it kept start from the expected value: mission 7 with level 10 stays
    // at 2.
    const Case cases[] = {
        {1, 3, 3, {1, 3, 1}},
        {3, 7, 3, {3, 7, 1}},
        {5, 6, 1, {5, 6, 2}},
        {4, 10, 1, {4, 10, 2}},
        {6, 8, 1, {6, 8, 2}},
        {6, 9, 1, {6, 9, 3}},
        {2, 10, 3, {2, 10, 1}},
        // A mode code still stored: levels 1-5 give 1, 6-8 give 2, 9-10 leave it as it was.
        {200, 4, 3, {200, 4, 1}},
        {200, 6, 3, {200, 6, 2}},
        {200, 9, 3, {200, 9, 3}},
        {7, 10, 2, {7, 10, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mission) + "/" + std::to_string(c.level));
        GameData data;
        data.mission = c.mission;
        data.scoreselect = c.scoreselectBefore;
        GameSelectManager::levelSelect(data, c.level);
        EXPECT_EQ(data.mission, c.expected.mission);
        EXPECT_EQ(data.level, c.expected.level);
        EXPECT_EQ(data.scoreselect, c.expected.scoreselect);
    }
}

TEST(GameSelectManager, ModeButtonsWriteTheirCodes) {
    using Select = std::function<void(GameData&)>;
    struct Case {
        const char* name;
        Select select;
        Codes expected;
        int tutorial;
    };
    const Case cases[] = {
        {"tutorial", GameSelectManager::TutorialSelect, {100, 100, 1}, 1},
        {"practice", GameSelectManager::PracticeSelect, {100, 100, 3}, 0},
        {"move", GameSelectManager::MoveSelect, {200, 200, 1}, 0},
        {"time", GameSelectManager::TimeSelect, {300, 300, 1}, 0},
        {"rank", GameSelectManager::RankSelect, {400, 400, 3}, 0},
        {"vantor", GameSelectManager::mission7Select, {7, 0, 3}, 0},
        // A mission button keeps the level of the mode played before.
        {"mission 4", [](GameData& d) { GameSelectManager::missionSelect(d, 4); }, {4, 200, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData data;
        // The starting codes stand for a mode played earlier, so codes left unwritten show. The
        // mission 4 row keeps level 200 and scoreselect 2, which is why a level has to be chosen
        // after the mission.
        data.mission = 200;
        data.level = 200;
        data.scoreselect = 2;
        c.select(data);
        EXPECT_EQ(data.mission, c.expected.mission);
        EXPECT_EQ(data.level, c.expected.level);
        EXPECT_EQ(data.scoreselect, c.expected.scoreselect);
        EXPECT_EQ(data.tutorial, c.tutorial);
    }
}

TEST(ModeOption, NamesEveryModeAndRejectsAnythingElse) {
    auto dir = std::filesystem::temp_directory_path() /
               ("vantor-modeoption-" + std::to_string(::getpid()));
    // The singleton is dropped before the directory changes, so that the instance fetched next
    // starts with the temporary one. The process id in the path keeps parallel runs apart.
    DataController::destroyInstance();
    DataController::setDataDirectory((dir / "data").string());
    GameData& data = DataController::Instance().gameData();
    struct Case {
        const char* value;
        Codes expected;
        int tutorial;
    };
    const Case accepted[] = {
        {"tutorial", {100, 100, 1}, 1},   {"practice", {100, 100, 3}, 0},
        {"move", {200, 200, 1}, 0},       {"time", {300, 300, 1}, 0},
        {"timeattack", {400, 400, 3}, 0}, {"vantor", {7, 0, 3}, 0},
        {"campaign:6:9", {6, 9, 3}, 0},   {"campaign:1:10", {1, 10, 1}, 0},
    };
    for (const Case& c : accepted) {
        SCOPED_TRACE(c.value);
        // Set back to 1 for each row, so the rows expecting 0 prove that the option clears it.
        data.tutorial = 1;
        std::string error;
        ASSERT_TRUE(applyModeOption(c.value, error)) << error;
        EXPECT_EQ(data.mission, c.expected.mission);
        EXPECT_EQ(data.level, c.expected.level);
        EXPECT_EQ(data.scoreselect, c.expected.scoreselect);
        EXPECT_EQ(data.tutorial, c.tutorial);
    }
    // Campaign text needs a mission from 1 to 6 and a level from 1 to 10, both numeric. 7:1, 1:11
    // and 0:5 each step just outside one limit.
    for (const char* value : {"", "free", "campaign", "campaign:7:1", "campaign:1:11", "campaign:1",
                              "campaign:0:5", "campaign:1:x"}) {
        SCOPED_TRACE(value);
        // None of the rejected texts names 200, so finding it unchanged shows that the mission was
        // not written before the text was refused.
        data.mission = 200;
        std::string error;
        EXPECT_FALSE(applyModeOption(value, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(data.mission, 200);
    }
    // `data` refers into this instance and must not be used from here on.
    DataController::destroyInstance();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vantor
