/*
 * Follows localized text from a JSON table to the labels on screen. The table tests call the
 * parser, the map building and the line break expansion directly, without an engine. The fixture
 * tests write tables and scenes as assets, open a scene and read the labels back, with the manager
 * reached through its static Instance. That instance outlives a scene change, so a reload in one
 * scene still decides what the next one shows.
 */
#include "app/LocalizationManager.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Widgets.h"
#include "tests/app/ShellFixture.h"

namespace vantor {
namespace {

TEST(LocalizationTable, ReadsItemsInOrderAndKeepsTheFirstValueOfARepeatedKey) {
    auto data = LocalizationData::parse(
        R"({"items": [{"key": "a", "value": "one"}, {"key": "b", "value": "two"},
                      {"key": "a", "value": "again"}]})");
    ASSERT_TRUE(data.ok);
    ASSERT_EQ(data.items.size(), 3u);
    auto map = LocalizationManager::toMap(data);
    // The parsed list keeps all three items; the repeated key is dropped only when the map is
    // built, where the first value wins.
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map["a"], "one");
    EXPECT_EQ(map["b"], "two");
}

TEST(LocalizationTable, RejectsTextThatIsNotATable) {
    for (const char* text :
         {"", "not json", "[]", R"({"items": 3})", R"({"items": [{"key": "a"}]})",
          R"({"items": [{"key": 1, "value": "x"}]})"}) {
        auto data = LocalizationData::parse(text);
        EXPECT_FALSE(data.ok) << text;
        // The items must be empty after a failure, so no half-read table is handed on.
        EXPECT_TRUE(data.items.empty()) << text;
    }
}

TEST(LocalizationTable, BackslashNStandsForALineBreak) {
    // Only a backslash directly followed by n is replaced. A backslash at the end or before
    // another letter stays, and a doubled one is no escape: of backslash, backslash, n, the first
    // stays and the other two become the break.
    const std::pair<const char*, const char*> cases[] = {
        {R"(one\ntwo)", "one\ntwo"}, {R"(\n)", "\n"},    {R"(end\)", "end\\"},
        {R"(a\tb)", "a\\tb"},        {"plain", "plain"}, {R"(\\n)", "\\\n"}};
    for (auto [raw, shown] : cases) {
        EXPECT_EQ(LocalizationManager::expandLineBreaks(raw), shown) << raw;
    }
}

// Sets up two tables and two identical scenes, each with a manager, a visible label whose key
// exists and an inactive one whose key is in neither table.
class LocalizationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // JSON turns the doubled backslash into one, so the stored value holds a backslash and an
        // n, which become a line break only when shown.
        shell.writeAsset("Texts/Eng.json",
                         R"({"items": [{"key": "hello", "value": "Hello\\nthere"}]})");
        shell.writeAsset("Texts/Kor.json", R"({"items": [{"key": "hello", "value": "안녕"}]})");
        const char* scene = R"({"objects": [
            {"name": "LocalizationManager", "components": [{"type": "LocalizationManager"}]},
            {"name": "Label", "space": "ui", "components": [
                {"type": "Text", "text": "raw"}, {"type": "LocalizedText", "key": "hello"}]},
            {"name": "Hidden", "space": "ui", "active": false, "components": [
                {"type": "Text", "text": "raw"}, {"type": "LocalizedText", "key": "nope"}]}
        ]})";
        shell.writeScene("a", scene);
        shell.writeScene("b", scene);
    }
    std::string text(const std::string& name) {
        return shell.engine->findAny(name)->getComponent<Text>()->text;
    }
    testing::ShellFixture shell;
};

TEST_F(LocalizationManagerTest, TheFirstManagerStaysAcrossScenesAndALaterOneRemovesItself) {
    shell.open("a");
    LocalizationManager* first = LocalizationManager::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetIsReady());
    // Switching the table before the scene change tells the managers apart: the label in the
    // second scene can only be Korean if the first manager served it.
    first->ReloadTexts("Kor");
    shell.open("b");
    EXPECT_EQ(LocalizationManager::Instance, first);
    EXPECT_EQ(first->loadedTable, "Kor");
    EXPECT_EQ(text("Label"), "안녕");
    // One kept object means that the second scene's manager did not stay beside the first.
    EXPECT_EQ(shell.engine->keep().objects().size(), 1u);
}

TEST_F(LocalizationManagerTest, LabelsShowValuesWithLineBreaksOrTheMissingText) {
    shell.open("a");
    EXPECT_EQ(text("Label"), "Hello\nthere");
    shell.engine->findAny("Hidden")->setActive(true);
    EXPECT_EQ(text("Hidden"), "Text not found");
}

TEST_F(LocalizationManagerTest, AReloadRewritesHiddenLabelsToo) {
    shell.open("a");
    // Put in by hand and absent from the file, so the reload has to drop it: the map is replaced,
    // not merged.
    LocalizationManager::Instance->localizedText["nope"] = "found";
    LocalizationManager::Instance->ReloadTexts("Eng");
    EXPECT_EQ(text("Hidden"), "Text not found");
    // The new file has only the hidden label's key, so the labels swap roles: the hidden one gets
    // a value and the visible one loses its own.
    shell.writeAsset("Texts/Eng.json", R"({"items": [{"key": "nope", "value": "now here"}]})");
    LocalizationManager::Instance->ReloadTexts("Eng");
    EXPECT_EQ(text("Hidden"), "now here");
    EXPECT_EQ(text("Label"), "Text not found");
}

TEST_F(LocalizationManagerTest, AMissingTableLeavesTheMapEmptyButReady) {
    shell.open("a");
    // Cleared so that the message found below must come from this load.
    Log::clearHistory();
    LocalizationManager::Instance->LoadLocalizedText("Missing");
    // Ready means that loading has ended, not that it succeeded; lookups then give the fallback
    // text.
    EXPECT_TRUE(LocalizationManager::Instance->isReady);
    EXPECT_TRUE(LocalizationManager::Instance->localizedText.empty());
    EXPECT_NE(Log::history().find("Cannot find file!"), std::string::npos);
    EXPECT_EQ(LocalizationManager::Instance->GetLocalizedValue("hello"), "Text not found");
}

}  // namespace
}  // namespace vantor
