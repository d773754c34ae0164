// The replay's binary form and the rules' verdict on a replayed game.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Random.h"
#include "rules/MissionCodes.h"
#include "rules/ReplayCheck.h"
#include "rules/ReplayPlayer.h"
#include "rules/ReplayRecorder.h"
#include "tests/rules/ReplayBot.h"

namespace vantor::rules {
namespace {

using testing::playByBot;

// Seed 4 is one the bot clears the Vantor mode with (rune 8) in 282 moves, its obstacles on.
const Selection kVantor{MissionCode::kVantor, 0, 1};
// The seed holds only together with the bot's default gap and its tie order. A change to either,
// or to the spawn draws, can play another game, and the ranking test that asserts Outcome::Cleared
// then needs a new seed.
constexpr std::uint32_t kClearingSeed = 4;

// Only the codec runs here, so the inputs added by hand need not make a legal game. They reach
// past endMs and cast without mana, and they must still come back equal, because judging a game is
// playReplay's work.
TEST(ReplayCodec, RoundTripsAndAThreeHundredMoveGameFitsInAKilobyte) {
    Replay replay = playByBot(kVantor, 12, 1500, 300);
    replay.inputs.push_back({InputKind::Pause, replay.endMs + 10});
    replay.inputs.push_back({InputKind::Resume, replay.endMs + 70000});
    // The bot's own resume and the pause and resume added above count too, so at least 297 swipes
    // are in. A seed whose game ends much earlier fails here instead of passing the size limit
    // with a short replay.
    ASSERT_GE(replay.inputs.size(), 300u);
    // Every kind of input after the moves; a cast's cells at the board's corners.
    int at = replay.endMs + 70000;
    const InputKind others[] = {InputKind::CancelCast, InputKind::WatchHelpVideo,
                                InputKind::DeclineHelpDeletion, InputKind::ClosePage};
    for (const InputKind kind : others)
        replay.inputs.push_back({kind, at += 300});
    // The casts stand 5 ms apart, except that the last one reuses `at` unchanged. Two inputs in
    // one millisecond, a time step of zero, must therefore survive the round trip as well.
    replay.inputs.push_back(ReplayInput::cast(1, CastTarget::none(), at += 5));
    replay.inputs.push_back(ReplayInput::cast(4, CastTarget::at({3, 3}), at += 5));
    replay.inputs.push_back(ReplayInput::cast(2, CastTarget::swap({0, 3}, {3, 0}), at += 5));
    replay.inputs.push_back(ReplayInput::cast(8, CastTarget::none(), at));
    const std::string bytes = encodeReplay(replay);
    // With 300 swipes the replay holds 311 inputs: 303 up to the long pause, four of the other
    // kinds and four casts. 1024 bytes leave about 3.3 bytes for each, header and checksum
    // included.
    EXPECT_LE(bytes.size(), 1024u);
    const DecodedReplay decoded = decodeReplay(bytes);
    ASSERT_TRUE(decoded.replay) << decoded.error;
    EXPECT_EQ(*decoded.replay, replay);
}

// A replay's bytes without the checksum that ends them, and bytes with a checksum made for them.
std::string bodyOf(const std::string& replay) {
    // Needs at least the four checksum bytes. On a shorter string the unsigned length would wrap
    // and substr would return the whole string uncut.
    return replay.substr(0, replay.size() - 4);
}
// Gives a body damaged on purpose a matching checksum, so that the decoder gets past that check
// and the refusal comes from the rule under test. Without it these cases would all end with the
// checksum error.
std::string sealed(std::string body) {
    const std::uint32_t crc = replayChecksum(body);
    // The low byte goes first: a checksum of 0x11223344 is appended as 44 33 22 11. The order has
    // to match what encodeReplay writes, or each sealed case would be refused for its checksum.
    for (int i = 0; i < 4; ++i)
        body.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
    return body;
}

TEST(ReplayCodec, RefusesEveryDamagedForm) {
    // Forty moves keep the replay short, since the loop below decodes it once for each length from
    // 0, the empty string, up to one byte less than the whole.
    const std::string good = encodeReplay(playByBot(kVantor, 3, 400, 40));
    // Every cut of the replay is refused, never read past its end.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(decodeReplay(good.substr(0, n)).replay) << "cut at " << n;

    Replay big;
    // One input more than the limit, all at time 0. The encoder writes it without complaint; the
    // limit is enforced when the bytes are read.
    big.inputs.assign(kMaxReplayInputs + 1, {InputKind::Up, 0});
    // The single input, Up at 5 ms, fits in the body's last byte, which is why one assignment to
    // back() can turn it into an input of kind 7 at the same time. The table then appends the
    // number that follows: 4 stands for kind 7 + 4 = 11.
    std::string badKind =
        bodyOf(encodeReplay({kRulesVersion, kVantor, 1, 0, 0, {{InputKind::Up, 5}}}));
    badKind.back() = static_cast<char>((5 << 3) | 7);  // kind 7: the kind follows, counted from 7
    std::string oneByte = good;
    oneByte[oneByte.size() / 2] = static_cast<char>(oneByte[oneByte.size() / 2] ^ 0x10);
    // A cast's own varint written by hand after a cast's input (kind 6, at 5 ms).
    const std::string aCast = bodyOf(encodeReplay(
        {kRulesVersion, kVantor, 1, 0, 0, {ReplayInput::cast(1, CastTarget::none(), 5)}}));
    // A cast of skill 1 without cells ends in a single byte for the cast itself. Dropping it
    // leaves the input's header, to which the table adds cast numbers that ReplayInput::cast is
    // not used to build.
    const std::string castHead = aCast.substr(0, aCast.size() - 1);
    // `error` is a fragment of the expected message, so each case proves which check refused it.
    // In the last case nine 0xff bytes and 0x01 make 2^64 - 1; adding 7 to that in 64 bits would
    // wrap to 6, the kind of a cast, so the range has to be checked in a way that a wrapped sum
    // cannot pass.
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"another rules version", encodeReplay({kRulesVersion + 1, kVantor, 1, 0, 0, {}}),
         "rules version"},
        {"an unknown input kind", sealed(badKind + '\x04'), "unknown input kind"},
        {"bytes after the inputs", sealed(bodyOf(good) + '\x01'), "bytes after"},
        {"too many inputs", encodeReplay(big), "too"},
        {"an overlong number",
         sealed(std::string(1, static_cast<char>(kRulesVersion)) + std::string(12, '\xff')),
         "overlong"},
        // A change of one input's time could play to the same game: the checksum refuses it.
        {"one byte changed", oneByte, "checksum"},
        {"no checksum", bodyOf(good), "checksum"},
        {"a score goal out of range", encodeReplay({kRulesVersion, {7, 0, 9}, 1, 0, 0, {}}),
         "out of range"},
        {"a cast of three cells", sealed(castHead + static_cast<char>(3 << 3)), "cast out"},
        {"a cast with a cell it does not take",
         sealed(castHead + "\x81\x01"),  // no cells, yet bits where the first would be
         "cast out"},
        {"a cast cut before its cells", sealed(castHead), "truncated at cast"},
        {"a huge kind after kind 7", sealed(badKind + std::string(9, '\xff') + '\x01'),
         "unknown input kind"},
    };
    for (const auto& c : cases) {
        const DecodedReplay decoded = decodeReplay(c.bytes);
        EXPECT_FALSE(decoded.replay) << c.name;
        EXPECT_NE(decoded.error.find(c.error), std::string::npos)
            << c.name << ": " << decoded.error;
    }
}

// The verdict is worked out from the selection, seed and inputs alone: the bot's final state is
// not handed over, only its claimed score and end time. Passed therefore means the rules reached
// the same score a second time.
TEST(ReplayVerdict, AGamePlayedAgainPassesAndRanksItsScore) {
    const Replay replay = playByBot(kVantor, kClearingSeed);
    const ReplayVerdict verdict = playReplay(replay);
    ASSERT_EQ(verdict.check, ReplayCheck::Passed) << verdict.message;
    ASSERT_EQ(verdict.state.outcome, Outcome::Cleared);
    const auto ranked = rankedValueOf(verdict.state);
    ASSERT_TRUE(ranked);
    EXPECT_STREQ(ranked->statistic, "Vantor");
    EXPECT_EQ(ranked->value, replay.claimedScore);
}

TEST(ReplayVerdict, EachBrokenRuleIsNamed) {
    const Replay good = playByBot(kVantor, kClearingSeed);
    // The edits below index inputs up to 5 and cut three from the end, so they need a game longer
    // than that. Input 0 is the resume at 0 ms and input n the swipe at n * 400 ms.
    ASSERT_GT(good.inputs.size(), 10u);
    // Each edit should break one rule and keep the others, above all the order of times, or
    // another verdict could come first. Inserted inputs therefore reuse the time of the input
    // before them or lie just after it: equal times are accepted.
    const struct {
        const char* name;
        std::function<void(Replay&)> edit;
        ReplayCheck check;
    } cases[] = {
        {"two inputs out of order",
         [](Replay& r) { std::swap(r.inputs[3].atMs, r.inputs[4].atMs); },
         ReplayCheck::TimesNotIncreasing},
        {"the end before the last input", [](Replay& r) { r.endMs = r.inputs.back().atMs - 1; },
         ReplayCheck::TimesNotIncreasing},
        {"moves faster than a swipe",
         [](Replay& r) { r.inputs[5].atMs = r.inputs[4].atMs + kMinMoveIntervalMs - 1; },
         ReplayCheck::TooFast},
        {"a move before play starts", [](Replay& r) { r.inputs.erase(r.inputs.begin()); },
         ReplayCheck::IllegalInput},
        {"a move after the end",
         [](Replay& r) {
             // The end moves along with the added swipe. If endMs stayed, the replay would be
             // refused for an end before its last input, and the rule about moves after the end
             // would not be reached.
             r.inputs.push_back({InputKind::Left, r.endMs + 500});
             r.endMs += 500;
         },
         ReplayCheck::IllegalInput},
        {"a pause while paused",
         [](Replay& r) {
             // Input 1 is the swipe at 400 ms, so the pauses land at 401 and 402, ahead of the
             // swipe at 800. The first one is legal and the second meets a paused game.
             r.inputs.insert(r.inputs.begin() + 2, {InputKind::Pause, r.inputs[1].atMs + 1});
             r.inputs.insert(r.inputs.begin() + 3, {InputKind::Pause, r.inputs[1].atMs + 2});
         },
         ReplayCheck::IllegalInput},
        {"a cast without its mana",
         [](Replay& r) {
             // Placed right after the resume, at 0 ms and before the first swipe, when no merge
             // has yet been played in this game.
             r.inputs.insert(r.inputs.begin() + 1,
                             ReplayInput::cast(5, CastTarget::none(), r.inputs[0].atMs));
         },
         ReplayCheck::IllegalInput},
        {"a deletion without the video",
         [](Replay& r) {
             r.inputs.insert(r.inputs.begin() + 1,
                             ReplayInput::cast(4, CastTarget::at({0, 0}), r.inputs[0].atMs));
         },
         ReplayCheck::IllegalInput},
        {"a picker closed with none open",
         [](Replay& r) {
             r.inputs.insert(r.inputs.begin() + 3, {InputKind::CancelCast, r.inputs[2].atMs});
         },
         ReplayCheck::IllegalInput},
        {"the help video taken twice",
         [](Replay& r) {
             // Video, refusal and second video all stand at 800 ms, the time of input 2, in the
             // order they are inserted. The times stay in order, so the verdict has to come from
             // the inputs themselves.
             r.inputs.insert(r.inputs.begin() + 3, {InputKind::WatchHelpVideo, r.inputs[2].atMs});
             r.inputs.insert(r.inputs.begin() + 4,
                             {InputKind::DeclineHelpDeletion, r.inputs[2].atMs});
             r.inputs.insert(r.inputs.begin() + 5, {InputKind::WatchHelpVideo, r.inputs[2].atMs});
         },
         ReplayCheck::IllegalInput},
        {"the last moves cut off", [](Replay& r) { r.inputs.resize(r.inputs.size() - 3); },
         ReplayCheck::NotOver},
        {"a higher score claimed", [](Replay& r) { r.claimedScore += 2; },
         ReplayCheck::ScoreMismatch},
    };
    for (const auto& c : cases) {
        // Works on a fresh copy, so that one case's damage does not carry over into the next.
        Replay replay = good;
        c.edit(replay);
        const ReplayVerdict verdict = playReplay(replay);
        EXPECT_EQ(verdict.check, c.check) << c.name << ": " << verdict.message;
        EXPECT_FALSE(verdict.message.empty()) << c.name;
    }
}

TEST(ReplayVerdict, TimeAttackRanksTheSecondsLeftOnlyAtItsGoal) {
    GameState state;
    state.selection = {MissionCode::kTimeAttack, 0, 3};
    state.over = true;
    state.playedMs = 123456;
    state.clearrune = 9;
    EXPECT_FALSE(rankedValueOf(state));
    state.clearrune = 10;
    const auto ranked = rankedValueOf(state);
    ASSERT_TRUE(ranked);
    EXPECT_STREQ(ranked->statistic, "TimeAttack");
    // Played time counts in whole seconds, rounded down: 123456 ms are 123 s, and 600 - 123 = 477.
    // Subtracting the milliseconds first would give 476.544 and, cut to whole seconds, one less.
    EXPECT_EQ(ranked->value, 600 - 123);
    EXPECT_FALSE(isRankedSelection({MissionCode::kMoveMode, 0, 1}));
    // The mode alone does not decide: kVantor with 0 in its second field is ranked in the test
    // above, and with 3 there it is not.
    EXPECT_FALSE(isRankedSelection({MissionCode::kVantor, 3, 1}));
}

// The game as a scene feeds it: every press goes to the recorder, also those the rules do not
// take (a swipe while paused or after the end, a pause while paused, a pause and a resume in
// one millisecond, a cast without its mana or on a wrong cell, a cancel with no picker, the help
// video on a board that offers none); the rules play what the scene takes (its input is closed
// while paused). The recorded replay plays again to the same game.
TEST(ReplayRecorder, RecordsWhatTheRulesTookAndPlaysAgainToTheSameGame) {
    // Both counts run over all four games and are checked after the loop, as a single game need
    // not take a cast. They show that the random presses reached both answers.
    int castsTaken = 0;
    int castsRefused = 0;
    struct Case {
        const char* name;
        Selection selection;
        std::uint32_t seed;
    };
    const Case cases[] = {
        {"move mode", {MissionCode::kMoveMode, 0, 1}, 4},
        {"time mode", {MissionCode::kTimeMode, 0, 1}, 5},
        {"the Vantor mode", kVantor, 12},
        {"time attack", {MissionCode::kTimeAttack, 0, 3}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Random random(c.seed);
        // The presses have a generator of their own. A replay redraws from the seed only what the
        // rules drew, so a press taken from `random` would shift the later spawns and the replayed
        // game would part from this one.
        Random presses(c.seed + 100);
        GameState state = start(c.selection, random).state;
        ReplayRecorder recorder(c.selection, c.seed);
        int now = 0;
        int offered = 0;
        // The recorder is asked first, with the state the press meets. After setPaused has run, a
        // pause that was taken would look like a pause while paused.
        auto pause = [&](bool paused) {
            recorder.setPaused(state, paused, now);
            state = setPaused(state, paused, now).state;
            ++offered;
        };
        auto swipe = [&](Direction direction) {
            recorder.move(state, direction, now);
            // The ticked copy only answers whether the game is paused at `now`. playMove then
            // starts from the unticked state and gets the time itself.
            if (!tick(state, now).state.paused)
                state = playMove(state, direction, now, random).state;
            ++offered;
        };
        // Unlike a pause or swipe, the recorder both records and plays these inputs, so the state
        // must be taken from its result and not played a second time.
        auto play = [&](const ReplayInput& input) {
            const PlayedInput played = recorder.play(state, input, random);
            state = played.step.state;
            ++offered;
            for (const GameEvent& e : played.step.events) {
                castsTaken += e.kind == EventKind::SkillCast;
                castsRefused += e.kind == EventKind::CastRefused;
            }
        };
        // Braces fix the order of the two draws, x before y. As arguments of an ordinary function
        // call they could be drawn in either order, and one seed could give different cells on
        // different compilers.
        auto cell = [&] { return CellPos{presses.range(0, 4), presses.range(0, 4)}; };
        swipe(Direction::Left);  // before play starts
        pause(false);
        for (int n = 0; n < 4000 && !state.over; ++n) {
            now += presses.range(50, 2500);
            // Rolls 3 to 19 reach the swipe at the end, so swipes make up most presses and the
            // game gets to its end; the other rolls mix in pauses, casts and help inputs.
            const int what = presses.range(0, 26);
            const int skill = presses.range(1, 9);
            if (what == 20) {
                play(ReplayInput::cast(skill, CastTarget::none(), now));
            } else if (what == 21) {
                play(ReplayInput::cast(skill, CastTarget::at(cell()), now));
            } else if (what == 22) {
                const CellPos from = cell();
                // The second cell is the next one along y, wrapped at the edge: from y = 3 it
                // becomes 0. The two cells are never the same, but they are not always neighbours.
                play(ReplayInput::cast(skill, CastTarget::swap(from, {from.x, (from.y + 1) % 4}),
                                       now));
            } else if (what == 23) {
                play({InputKind::CancelCast, now});
            } else if (what == 24) {
                play({InputKind::WatchHelpVideo, now});
            } else if (what == 25) {
                play({InputKind::DeclineHelpDeletion, now});
            } else if (what == 0) {
                // The game stays paused after this until a later roll of 1 or 2 resumes it, so the
                // swipes drawn in between test that the recorder drops them.
                pause(true);
                pause(true);
            } else if (what == 1) {
                pause(true);
                pause(false);  // in the same millisecond
            } else if (what == 2) {
                pause(false);
            } else {
                swipe(static_cast<Direction>(presses.range(0, 4)));
            }
        }
        // The loop also stops after 4000 presses, so this tells a finished game from one that ran
        // out of presses.
        ASSERT_TRUE(state.over);
        // Swipes after the end change nothing and are not kept.
        now += 100;
        swipe(Direction::Up);
        const std::optional<Replay> replay = recorder.finish(state);
        ASSERT_TRUE(replay);
        // Strictly fewer, because at least the swipe before play started was offered and must not
        // be kept.
        EXPECT_LT(replay->inputs.size(), static_cast<std::size_t>(offered));
        EXPECT_EQ(replay->claimedScore, state.score);
        const ReplayVerdict verdict = playReplay(*replay);
        ASSERT_EQ(verdict.check, ReplayCheck::Passed) << verdict.message;
        // Compares the whole state, clocks and obstacles included, and so catches a difference
        // that the score alone would hide.
        EXPECT_EQ(verdict.state, state);
        const DecodedReplay decoded = decodeReplay(encodeReplay(*replay));
        ASSERT_TRUE(decoded.replay) << decoded.error;
        EXPECT_EQ(*decoded.replay, *replay);
    }
    EXPECT_GT(castsTaken, 0);
    EXPECT_GT(castsRefused, 0);
}

// Watched frame by frame at normal speed or faster, a recorded game goes as it was played: the
// score only counts up, and the end is the game the server verified.
TEST(ReplayPlayer, PlaysTheGameForwardFrameByFrameToTheVerifiedEnd) {
    const Replay replay = playByBot(kVantor, 12);
    const ReplayVerdict verdict = playReplay(replay);
    ASSERT_EQ(verdict.check, ReplayCheck::Passed) << verdict.message;
    // A frame advances 16, 64 or 16000 ms. At the last speed one call spans 40 of the bot's 400 ms
    // swipes, which must all be played in order within it.
    for (int speed : {1, 4, 1000}) {
        SCOPED_TRACE(speed);
        ReplayPlayer player(replay);
        EXPECT_EQ(player.startEvents().size(), 2u);
        EXPECT_EQ(player.state().score, 0);
        int merges = 0;
        int lastScore = 0;
        for (int frame = 1; !player.finished(); ++frame) {
            // Stops the test if the player never reports its end, where the loop would otherwise
            // hang.
            ASSERT_LT(frame, 1000000);
            for (const GameEvent& e : player.advanceTo(frame * 16 * speed))
                merges += e.kind == EventKind::Merge;
            EXPECT_GE(player.state().score, lastScore);
            lastScore = player.state().score;
        }
        EXPECT_GT(merges, 0);
        EXPECT_EQ(player.state(), verdict.state);
        // Frames fall on multiples of 16 ms and can overshoot the end; the player's clock has to
        // stop at endMs itself.
        EXPECT_EQ(player.nowMs(), replay.endMs);
        EXPECT_TRUE(player.advanceTo(replay.endMs + 5000).empty());  // nothing after the end
        EXPECT_EQ(player.state(), verdict.state);
    }
}

}  // namespace
}  // namespace vantor::rules
