// The rules of the records, the campaign map and the menu's unlocks, without a scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "progression/CampaignMap.h"
#include "progression/MenuUnlock.h"
#include "progression/ScoreRecords.h"

namespace vantor {
namespace {

using nlohmann::json;
using scores::RecordWrite;
using Kind = RecordWrite::Kind;

// The table pairs the value just below a bound with the bound itself, because a bound belongs to
// the higher band: in kBandX 4499 still gives one star and 4500 gives two. A comparison that is
// off by one shows up as a single failing row.
TEST(StarBands, EachSetGivesZeroToThreeStarsAtItsBounds) {
    struct Case {
        const map::BandSet* set;
        int score, stars;
    };
    const Case cases[] = {
        {&map::kBandX, 2999, 0},  {&map::kBandX, 3000, 1},  {&map::kBandX, 4499, 1},
        {&map::kBandX, 4500, 2},  {&map::kBandX, 5999, 2},  {&map::kBandX, 6000, 3},
        {&map::kBandY, 5999, 0},  {&map::kBandY, 8999, 1},  {&map::kBandY, 9000, 2},
        {&map::kBandY, 11999, 2}, {&map::kBandY, 12000, 3}, {&map::kBandZ, 11999, 0},
        {&map::kBandZ, 17999, 1}, {&map::kBandZ, 18000, 2}, {&map::kBandZ, 24000, 3},
        {&map::kBandZ, 0, 0},
    };
    // The message names the score but not its set. 5999 and 11999 each occur in two sets, so for
    // those the expected star count tells which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(map::starsOf(c.score, *c.set), c.stars) << c.score;
}

// A score means nothing without the set of its level. 5000 lies between 4500 and 6000 in set X,
// which is two stars, but below the first bound of set Y, which is none. The 12000 of mission 6
// would be three stars in set Y and earns one in set Z.
TEST(CampaignMap, TheSameScoreEarnsByTheLevelsOwnSet) {
    scores::ScoreRecords r;
    // campaignNumber turns mission and level into an index that counts from 1, ten levels to a
    // mission: (2,3) gives 13, (4,5) gives 35 and (6,10) gives 60. Code that writes r.campaign
    // directly has to keep to this numbering.
    r.campaign[static_cast<size_t>(scores::campaignNumber(4, 5))] = 5000;
    r.campaign[static_cast<size_t>(scores::campaignNumber(4, 6))] = 5000;
    r.campaign[static_cast<size_t>(scores::campaignNumber(6, 9))] = 12000;
    EXPECT_EQ(map::levelStars(r, 4, 5), 2);  // set X
    EXPECT_EQ(map::levelStars(r, 4, 6), 0);  // set Y
    EXPECT_EQ(map::levelStars(r, 6, 9), 1);  // set Z
    EXPECT_EQ(scores::campaignKey(scores::campaignNumber(2, 3)), "score13");
    EXPECT_EQ(scores::campaignKey(scores::campaignNumber(6, 10)), "score60");
}

// Sixty levels at three stars make 180, and the Vantor best in score70 adds three more, hence 183.
// 24000 reaches three stars even in set Z, so one value serves the levels of the lower sets as
// well.
TEST(CampaignMap, AllThreeStarsAndAVantorBestMake183) {
    scores::ScoreRecords r;
    // Records are numbered from 1, so the loop includes kCampaignRecords itself and the array
    // needs one element more than that count.
    for (int n = 1; n <= scores::kCampaignRecords; ++n)
        r.campaign[static_cast<size_t>(n)] = 24000;
    r.score70 = 24000;
    const map::CampaignProgress p = map::progressOf(r);
    EXPECT_EQ(p.starcount, 183);
    // 7 is the code of Vantor mode, so its opening is checked here together with campaign missions
    // 2 to 6.
    for (int m = 2; m <= 7; ++m)
        EXPECT_TRUE(map::missionOpen(p, m)) << m;
    EXPECT_EQ(map::earnedTitle(p), 6);
}

TEST(CampaignMap, OneStarOnEveryLevelOpensTheNextMission) {
    scores::ScoreRecords r;
    for (int l = 1; l <= 10; ++l)
        r.campaign[static_cast<size_t>(scores::campaignNumber(1, l))] = 3000;
    // p holds counts taken from r at this moment. It has to be computed again after r.campaign[5]
    // is lowered further down, or the later checks would still see ten cleared levels.
    map::CampaignProgress p = map::progressOf(r);
    // cleared counts from 0 while missions count from 1, so mission 1 is found at index 0.
    EXPECT_EQ(p.cleared[0], 10);
    EXPECT_EQ(p.starcount, 10);
    EXPECT_TRUE(map::missionOpen(p, 2));
    EXPECT_FALSE(map::missionOpen(p, 3));
    EXPECT_EQ(map::earnedTitle(p), 1);
    // One level short: mission 2 stays shut, and the level after the gap stays closed.
    r.campaign[5] = 2999;
    p = map::progressOf(r);
    EXPECT_FALSE(map::missionOpen(p, 2));
    // Level 5 stays open because level 4 before it keeps its star. Level 6 shuts although its own
    // record is still 3000, since what opens a level is the one before it. Level 1 has none before
    // it and stays open.
    EXPECT_TRUE(map::levelOpen(p, 1, 5));
    EXPECT_FALSE(map::levelOpen(p, 1, 6));
    EXPECT_TRUE(map::levelOpen(p, 1, 1));
}

TEST(CampaignMap, NextIsOfferedOnceTheClearOpenedIt) {
    // The score is measured by the level's own set, so 3000 clears level 1 of mission 1 and 2999
    // does not. A tenth level offers no next one even at 9000, and a mode code such as 200 has no
    // levels to go on to.
    EXPECT_EQ(map::nextLevelAfter(1, 1, 3000), 2);
    EXPECT_EQ(map::nextLevelAfter(1, 1, 2999), std::nullopt);
    EXPECT_EQ(map::nextLevelAfter(4, 6, 5000), std::nullopt);  // set Y
    EXPECT_EQ(map::nextLevelAfter(1, 10, 9000), std::nullopt);
    EXPECT_EQ(map::nextLevelAfter(200, 1, 9000), std::nullopt);
}

TEST(CampaignMap, TheLevelPanelShowsTheFirstLevelUntilOneIsChosen) {
    struct Case {
        int mission, level, shown;
    };
    // The level is replaced by 1 when the mission is a campaign one and the level lies outside 1
    // to 10: (2,11) shows 1 while (4,7) stays 7. For the other codes the level comes back as it
    // was given.
    const Case cases[] = {
        {1, 0, 1},        // a new player's record: no level chosen yet
        {3, 200, 1},      // a move game was the last selection
        {6, 400, 1},      // time attack
        {2, 11, 1},       // no level of a mission
        {4, 7, 7},        // a chosen level stays
        {1, 10, 10},      // the last level
        {7, 0, 0},        // Vantor mode keeps its code
        {200, 200, 200},  // so do the other modes
        {0, 0, 0},        // nothing selected at all: no campaign panel
    };
    for (const Case& c : cases)
        EXPECT_EQ(map::panelLevel(c.mission, c.level), c.shown) << c.mission << "/" << c.level;
}

TEST(CampaignMap, ModePanelStars) {
    scores::ScoreRecords r;
    r.practicescore = 18000;
    r.movescore = 4500;
    r.timescore = 2999;
    r.score70 = 24000;
    // The modes do not share one set of bounds: practice needs 18000 for the two stars that move
    // mode gives at 4500.
    EXPECT_EQ(map::modeStars(r, 100), 2);
    EXPECT_EQ(map::modeStars(r, 200), 2);
    EXPECT_EQ(map::modeStars(r, 300), 0);
    EXPECT_EQ(map::modeStars(r, 7), 3);
    // rankscore is 600 minus the best time in seconds, so the usual bands do not apply. 0 means no
    // record and 600 would be a time of zero, and both give no star. 535 (65 seconds) and even 1
    // (599 seconds) give three.
    for (auto [rankscore, stars] : {std::pair{0, 0}, {600, 0}, {535, 3}, {1, 3}}) {
        r.rankscore = rankscore;
        EXPECT_EQ(map::modeStars(r, 400), stars) << rankscore;
    }
    // Mission 3 is a campaign mission and has no mode panel; -1 keeps that apart from a mode with
    // no stars yet.
    EXPECT_EQ(map::modeStars(r, 3), -1);
}

TEST(Story, StepsFireInOrderInOneRefreshAndTheShortcutEndsIt) {
    scores::ScoreRecords r;
    r.campaign[10] = r.campaign[20] = r.campaign[30] = 3000;
    // Records 10, 20 and 30 are the last levels of missions 1, 2 and 3. With all three at 3000 one
    // call walks from step 1 to step 4, and the picture returned is that of the last step taken,
    // not of the first.
    map::StoryShown s = map::advanceStory(1, r);
    EXPECT_EQ(s.vantorchk, 4);
    EXPECT_EQ(s.picture, 3);
    EXPECT_TRUE(s.changed);
    EXPECT_FALSE(s.ending);
    // Nothing new: nothing changes.
    s = map::advanceStory(4, r);
    EXPECT_FALSE(s.changed);
    EXPECT_EQ(s.vantorchk, 4);
    // The shortcut needs a Vantor best of 10, the last step 100.
    r.timescore = 3000;
    r.campaign[40] = r.campaign[50] = 6000;
    r.campaign[60] = 9000;
    r.score70 = 10;
    // The shortcut jumps from step 0 straight to kStoryEnd. It reports no picture (-1) and no
    // ending, so reaching kStoryEnd does not by itself mean that the ending is shown.
    s = map::advanceStory(0, r);
    EXPECT_EQ(s.vantorchk, map::kStoryEnd);
    EXPECT_EQ(s.picture, -1);
    EXPECT_FALSE(s.ending);
    // At 9 the shortcut misses its Vantor best by one, and step 7 waits for 100, so the story
    // stays where it was.
    r.score70 = 9;
    s = map::advanceStory(7, r);
    EXPECT_EQ(s.vantorchk, 7);
    // Without the shortcut (a time best short of it) the last step shows the ending.
    r.timescore = 2999;
    r.score70 = 100;
    s = map::advanceStory(7, r);
    EXPECT_TRUE(s.ending);
    EXPECT_EQ(s.vantorchk, map::kStoryEnd);
}

TEST(ScoreRecords, HighScoreAndItsTextFollowTheSelection) {
    scores::ScoreRecords r;
    r.practicescore = 100;
    r.movescore = 200;
    r.timescore = 300;
    r.score70 = 70;
    r.campaign[60] = 60;
    EXPECT_EQ(scores::highScoreOf(r, 100, 100), 100);
    EXPECT_EQ(scores::highScoreOf(r, 200, 200), 200);
    EXPECT_EQ(scores::highScoreOf(r, 300, 300), 300);
    EXPECT_EQ(scores::highScoreOf(r, 7, 0), 70);
    EXPECT_EQ(scores::highScoreOf(r, 6, 10), 60);
    // Vantor mode is selected as mission 7 with level 0. Another level under 7, or no selection at
    // all, gives no value, which is different from a high score of 0.
    EXPECT_EQ(scores::highScoreOf(r, 7, 3), std::nullopt);
    EXPECT_EQ(scores::highScoreOf(r, 0, 0), std::nullopt);
    // Time attack: 600 minus the record is the best time; none reads 00:00.
    EXPECT_EQ(scores::highScoreOf(r, 400, 400), 600);
    EXPECT_EQ(scores::highScoreText(400, 600), "00:00");
    r.rankscore = 535;
    // 600 minus 535 leaves 65 seconds, shown as 01:05. A smaller high score is therefore the
    // better one in time attack, the reverse of the other modes.
    EXPECT_EQ(scores::highScoreOf(r, 400, 400), 65);
    EXPECT_EQ(scores::highScoreText(400, 65), "01:05");
    EXPECT_EQ(scores::highScoreText(200, 4200), "4200");
}

TEST(ScoreRecords, MissingOrNonNumericKeysCountAsZeroAndAreReported) {
    // The backend keeps numbers as text under "Value". The entries cover trailing characters, an
    // empty text, a bare number instead of a text, a negative number and one too large for an int.
    const json data = {
        {"practice", {{"Value", "3100"}}}, {"move", {{"Value", "12x"}}},
        {"time", {{"Value", ""}}},         {"score01", {{"Value", 5}}},
        {"score02", {{"Value", "-4"}}},    {"bestcombo", {{"Value", "99999999999"}}}};
    scores::ScoreRecords r;
    // The old value has to go: a key that cannot be read sets its record to 0 and does not leave
    // the 77 standing.
    r.movescore = 77;
    std::vector<scores::DataProblem> problems;
    scores::readPlayerRecords(data, r, problems);
    EXPECT_EQ(r.practicescore, 3100);
    EXPECT_EQ(r.movescore, 0);
    EXPECT_EQ(r.timescore, 0);
    EXPECT_EQ(r.campaign[1], 0);
    // A negative number is readable, so it is taken as it stands and is not among the reported
    // problems.
    EXPECT_EQ(r.campaign[2], -4);
    EXPECT_EQ(r.bestcombo, 0);
    // move, time, score01, bestcombo and the 58 missing campaign keys.
    EXPECT_EQ(problems.size(), 4u + 58u);
    // Problems are listed in the order the keys are read. practice is fine, so move comes first.
    EXPECT_EQ(problems[0].key, "move");
}

TEST(ScoreRecords, StatisticsFillTheRankedValues) {
    scores::ScoreRecords r;
    // Unlike the player data, statistics carry their values as plain numbers. TimeAttack goes to
    // rankscore and Vantor to score70; an unknown name changes nothing and is missing from the
    // returned list, which is why that has two entries for three statistics.
    auto read = scores::readStatistics(json{{"Statistics",
                                             {{{"StatisticName", "TimeAttack"}, {"Value", 535}},
                                              {{"StatisticName", "Other"}, {"Value", 1}},
                                              {{"StatisticName", "Vantor"}, {"Value", 15000}}}}},
                                       r);
    EXPECT_EQ(r.rankscore, 535);
    EXPECT_EQ(r.score70, 15000);
    EXPECT_EQ(read.size(), 2u);
    // No statistics at all: both stay 0.
    scores::ScoreRecords none;
    EXPECT_TRUE(scores::readStatistics(json{{"Statistics", json::array()}}, none).empty());
    EXPECT_EQ(none.rankscore, 0);
}

TEST(ScoreSave, WritesOneValueWhereTheSelectionKeepsIt) {
    // highscore is the best so far. A score equal to it is still written, as the practice row
    // shows with 3000 against 3000, while 3000 against 3001 is not. In mode 400 it is a time,
    // where lower is better, and the value written is 600 minus the seconds: 600 seconds give 0.
    struct Case {
        const char* what;
        int mission, level, highscore;
        scores::GameResult game;
        bool linked;
        std::vector<RecordWrite> writes;
    };
    const Case cases[] = {
        {"practice best",
         100,
         100,
         3000,
         {3000, 9, 9, 0},
         false,
         {{Kind::PlayerData, "practice", 3000}}},
        {"below the best", 200, 200, 3001, {3000, 8, 8, 0}, false, {}},
        {"no goal rune", 300, 300, 0, {9000, 7, 8, 0}, false, {}},
        {"time mode", 300, 300, 0, {100, 8, 8, 0}, true, {{Kind::PlayerData, "time", 100}}},
        {"last level", 6, 10, 0, {24000, 10, 10, 0}, false, {{Kind::PlayerData, "score60", 24000}}},
        {"guest vantor", 7, 0, 0, {500, 9, 9, 0}, false, {{Kind::PlayerData, "vantorscore", 500}}},
        // A linked account's ranked values go through the verified game, not as a write.
        {"linked vantor", 7, 0, 0, {500, 9, 9, 0}, true, {}},
        {"guest attack",
         400,
         400,
         600,
         {0, 10, 10, 600},
         false,
         {{Kind::PlayerData, "rankscore", 0}}},
        {"linked attack", 400, 400, 70, {0, 10, 10, 65}, true, {}},
        {"slower attack", 400, 400, 60, {0, 10, 10, 65}, true, {}},
        {"attack unfinished", 400, 400, 600, {0, 9, 10, 65}, false, {}},
    };
    for (const Case& c : cases) {
        const scores::SaveDecision d =
            scores::decideScoreSave(c.mission, c.level, c.highscore, c.game, c.linked);
        // The whole list is compared, so a write too many fails as well as a missing one.
        EXPECT_EQ(d.writes, c.writes) << c.what;
    }
}

TEST(UnsentRecords, KeepTheHigherValueAndOnlyWhatStillBeatsTheBackend) {
    std::vector<RecordWrite> unsent;
    scores::keepUnsent(unsent, {Kind::PlayerData, "practice", 3000});
    // The same kind and name share one entry, and the lower 2000 must not replace the 3000 already
    // waiting.
    scores::keepUnsent(unsent, {Kind::PlayerData, "practice", 2000});
    scores::keepUnsent(unsent, {Kind::Statistic, "Vantor", 900});
    ASSERT_EQ(unsent.size(), 2u);
    EXPECT_EQ(unsent[0].value, 3000);
    EXPECT_EQ(scores::unsentFromText(scores::unsentToText(unsent)), unsent);
    scores::ScoreRecords loaded;
    loaded.practicescore = 3000;  // landed after all
    loaded.score70 = 10;
    // Practice is dropped because the loaded 3000 equals the unsent value. Vantor stays because
    // 900 is above the loaded 10.
    EXPECT_EQ(scores::stillAhead(unsent, loaded),
              (std::vector<RecordWrite>{{Kind::Statistic, "Vantor", 900}}));
    // A damaged list is an empty one, and unknown names are dropped.
    EXPECT_TRUE(scores::unsentFromText("[{").empty());
    EXPECT_TRUE(scores::unsentFromText(R"([{"kind":"data","name":"x","value":1}])").empty());
}

TEST(UnsentRecords, AreKeptByAccountAndSentOnlyForItsOwnAfterALoad) {
    const scores::UnsentByPlayer unsent = {
        {"A", {{Kind::PlayerData, "practice", 4200}, {Kind::Statistic, "Vantor", 900}}},
        {"B", {{Kind::PlayerData, "move", 3100}}},
    };
    const std::string text = scores::unsentByPlayerToText(unsent);
    EXPECT_EQ(scores::unsentByPlayerFromText(text), unsent);
    scores::ScoreRecords loaded;
    loaded.practicescore = 5000;  // A's practice best landed from another device meanwhile
    // loaded is null until a load has succeeded. Without it nothing is due, because there is no
    // backend value to compare with and an old record could overwrite a better one.
    struct Case {
        const char* what;
        const char* player;
        const scores::ScoreRecords* loaded;
        std::vector<RecordWrite> due;
    };
    const Case cases[] = {
        {"A after a load: what still beats it", "A", &loaded, {{Kind::Statistic, "Vantor", 900}}},
        {"B: its own only", "B", &loaded, {{Kind::PlayerData, "move", 3100}}},
        {"A before the load, or after a failed one: nothing", "A", nullptr, {}},
        {"another account: nothing", "C", &loaded, {}},
        {"no id known: nothing", "", &loaded, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(scores::dueToSend(unsent, c.player, c.loaded), c.due);
    }
    // A damaged or hand-made text keeps nothing it cannot read.
    EXPECT_TRUE(scores::unsentByPlayerFromText("[1,2]").empty());
    EXPECT_TRUE(scores::unsentByPlayerFromText(R"({"A":5,"":[]})").empty());
    // An account without unsent records leaves no entry, and no entries at all give the empty text
    // rather than an empty JSON object.
    EXPECT_EQ(scores::unsentByPlayerToText({{"A", {}}}), "");
}

// Here equality is not enough: 5000 against 5000 would change nothing and is not sent. This is
// stricter than decideScoreSave, which lets an equal score through.
TEST(UnsentRecords, OnlyAHigherValueThanTheBackendHoldsIsWritten) {
    const RecordWrite write{Kind::PlayerData, "practice", 5000};
    EXPECT_TRUE(scores::raises(write, 4999));
    EXPECT_TRUE(scores::raises(write, 0));
    EXPECT_FALSE(scores::raises(write, 5000));
    EXPECT_FALSE(scores::raises(write, 9000));
}

TEST(InitialKeys, NineRequestsOfAtMostTenKeysCoverEveryKey) {
    const auto& sets = scores::initialKeySets();
    size_t total = 0;
    for (const auto& set : sets) {
        EXPECT_LE(set.size(), 10u);
        total += set.size();
    }
    // Nine sets of at most ten, the last holding one key, reach 81 only when the other eight are
    // full. Adding a key therefore means filling the last set and changing this total.
    EXPECT_EQ(total, 81u);
    EXPECT_EQ(sets[0].front(), "score01");
    EXPECT_EQ(sets[5].back(), "score60");
    EXPECT_EQ(sets[6].back(), "getstart");
    EXPECT_EQ(sets[8], std::vector<std::string>{"adview"});
}

TEST(InitialKeys, OnlyTheKeysTheAccountLacksAreWritten) {
    auto count = [](const scores::InitialKeySets& sets) {
        size_t n = 0;
        for (const auto& set : sets)
            n += set.size();
        return n;
    };
    const json value = {{"Value", "5000"}};
    // Built from the key sets themselves, so the row with nothing missing stays right when keys
    // are added.
    json full = json::object();
    for (const auto& set : scores::initialKeySets()) {
        for (const std::string& key : set)
            full[key] = value;
    }
    struct Case {
        const char* what;
        json data;
        size_t missing;
    };
    // The number is the 81 keys less those held, so three held keys leave 78. Data that is not an
    // object counts as holding nothing.
    const Case cases[] = {
        {"a new account", json::object(), 81},
        {"not an object", json::array(), 81},
        {"a record, a claimed flag and the count",
         {{"practice", value}, {"mission1", value}, {"adview", value}},
         78},
        {"a value that is no number still counts as held", {{"score07", {{"Value", "x"}}}}, 80},
        {"every key", full, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(count(scores::initialKeysMissingFrom(c.data)), c.missing);
    }
    // The index picks the third row of the table by position, so a new row must not be put before
    // it.
    const auto missing = scores::initialKeysMissingFrom(cases[2].data);
    EXPECT_EQ(missing[6],
              (std::vector<std::string>{"move", "time", "mission2", "mission3", "mission4",
                                        "mission5", "mission6", "getstart"}));
    // The set whose one key is held becomes empty but keeps its place. The other sets keep their
    // indices, and the keys left in a set keep their order.
    EXPECT_TRUE(missing[8].empty());
    EXPECT_EQ(missing[0], scores::initialKeySets()[0]);
}

TEST(MenuUnlock, ModesOpenOneAfterAnother) {
    using unlock::menuUnlock;
    scores::ScoreRecords r;
    // A fresh account: the tutorial, and the start notice.
    unlock::Step s = menuUnlock(r, {1, 1, 0, 1, 1}, 0, 0, false);
    EXPECT_EQ(s.flags.tutorial, 1);
    EXPECT_EQ(s.flags.moveopenui, 0);
    EXPECT_EQ(s.shown.StartUI, true);
    EXPECT_FALSE(s.shown.Movebutton.has_value());
    // Practice 3000 only opens move mode, with its notice once.
    r.practicescore = 3000;
    s = menuUnlock(r, {}, 1, 0, false);
    EXPECT_EQ(s.flags.tutorial, 0);
    // false on a mode's button goes with the mode being open, while true on an OpenUI field shows
    // its notice.
    EXPECT_EQ(s.shown.Movebutton, false);
    EXPECT_EQ(s.shown.MoveOpenUI, true);
    EXPECT_EQ(s.flags.moveopenui, 1);
    EXPECT_FALSE(s.shown.Timebutton.has_value());
    EXPECT_FALSE(s.shown.Attackbutton.has_value());
    EXPECT_FALSE(s.shown.StartUI.has_value());
    // The flags of the previous step go back in. They carry moveopenui as 1, and this is what
    // keeps the notice from showing a second time.
    s = menuUnlock(r, s.flags, 1, 0, false);
    EXPECT_EQ(s.shown.MoveOpenUI, false);
    // All three at 3000: time attack and the campaign, whose notice shows once.
    r.movescore = r.timescore = 3000;
    s = menuUnlock(r, {}, 1, 0, false);
    EXPECT_EQ(s.shown.Timebutton, false);
    EXPECT_EQ(s.shown.Attackbutton, false);
    EXPECT_EQ(s.shown.UnlockMasterBtn, false);
    // Time attack and the campaign open in the same step, and just the campaign's notice is shown.
    // Either of the last two arguments is enough to hold it back, as the two calls below check.
    EXPECT_EQ(s.shown.MasterOpenUI, true);
    EXPECT_EQ(s.shown.TimeOpenUI, false);
    EXPECT_EQ(menuUnlock(r, {}, 1, 1, false).shown.MasterOpenUI, false);
    EXPECT_EQ(menuUnlock(r, {}, 1, 0, true).shown.MasterOpenUI, false);
    // A campaign record ends every notice.
    r.campaign[1] = 1;
    s = menuUnlock(r, {}, 1, 0, false);
    EXPECT_EQ(s.shown.MasterOpenUI, false);
    EXPECT_EQ(s.flags.mastermenuon, 1);
}

}  // namespace
}  // namespace vantor
