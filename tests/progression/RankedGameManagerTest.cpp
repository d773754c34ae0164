// Ranked games against the real server (the embedded one, over HTTP, its ranked statistics
// verified only): the board's seed comes from the server, the game's replay goes back at the
// end and is ranked; a lost reply or a server that is down loses the game for no one and the
// server counts it once; a game that started before the server's game came (its note says so),
// one played with the server down, or a guest's, is not ranked and sends nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <unistd.h>

#include "app/DataController.h"
#include "engine/Random.h"
#include "online/BackendClient.h"
#include "online/OnlineComponents.h"
#include "online/OnlineServices.h"
#include "online/ScriptedSignIn.h"
#include "online/SignInProviders.h"
#include "platform/CurlHttpClient.h"
#include "platform/EmbeddedBackend.h"
#include "progression/GameSelectManager.h"
#include "progression/RankedGameManager.h"
#include "progression/RankedGames.h"
#include "rules/MissionCodes.h"
#include "rules/ReplayCheck.h"
#include "rules/ReplayRecorder.h"
#include "tests/app/ShellFixture.h"
#include "tests/online/RankedTestSupport.h"

namespace vantor {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kGameScene = R"({"objects": [
  {"name": "Ranked", "components": [{"type": "RankedGameManager"}]},
  {"name": "Google", "components": [{"type": "GoogleManager"}]},
  {"name": "RankedNote", "active": false, "components": [{"type": "Text"}]}
]})";

const rules::Selection kVantor{MissionCode::kVantor, 0, 1};

// A game played on the rules as a player would, a swipe every 400 ms (the one that leaves the
// most empty cells), recorded as the board records it.
struct PlayedGame {
    rules::GameState end;
    std::optional<rules::Replay> replay;
};
PlayedGame playOn(std::uint32_t seed) {
    Random random(seed);
    rules::GameState state = rules::start(kVantor, random).state;
    rules::ReplayRecorder recorder(kVantor, seed);
    recorder.setPaused(state, false, 0);
    state = rules::setPaused(state, false, 0).state;
    for (int now = 400; !state.over; now += 400) {
        Direction chosen = Direction::Up;
        int most = -1;
        for (Direction d : {Direction::Down, Direction::Left, Direction::Right, Direction::Up}) {
            const MoveResult result = state.board.move(d);
            const int empty = result.moved() ? result.board.emptyCount() : -1;
            if (empty > most) most = empty, chosen = d;
        }
        recorder.move(state, chosen, now);
        state = rules::playMove(state, chosen, now, random).state;
    }
    return {state, recorder.finish(state)};
}

class RankedPlayOnline : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vantor-ranked-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        testsupport::writeVerifiedTitle(dir_);
        startServer();
        registerProgression(*fx.engine);
        registerOnline(*fx.engine);
        auto google = std::make_unique<ScriptedGoogleSignIn>();
        google_ = google.get();
        SignInProviders::install(std::move(google), std::make_unique<ScriptedFacebookSignIn>());
        fx.engine->addFrameHook([] { OnlineServices::pump(); });
        fx.writeScene("Game", kGameScene);
        fx.record().login = 2;
        fx.record().mission = kVantor.mission;
        fx.record().level = kVantor.level;
        fx.record().scoreselect = kVantor.scoreselect;
    }
    void TearDown() override {
        fx.engine->loadSceneNow("__none__");
        OnlineServices::reset();
        client_.reset();
        server_.reset();
        SignInProviders::reset();
        std::filesystem::remove_all(dir_);
    }

    // The server (again, on the same database) and a client of it, signed in as the player.
    void startServer() {
        OnlineServices::reset();
        client_.reset();
        server_ = std::make_unique<EmbeddedBackend>((dir_ / "backend.db").string(),
                                                    (dir_ / "title.json").string(), "FM",
                                                    [this] { return serverNowMs_.load(); });
        client_ = std::make_unique<BackendClient>(http_, server_->baseUrl(), "VANTOR", 5000ms);
        OnlineServices::installBackendFactory([this] { return client_.get(); });
        OnlineServices::backend();  // made, as the sign-in of the title scene makes it
        const bool registered = !playerId_.empty();
        const json request = registered ? json{{"TitleId", "VANTOR"},
                                               {"Email", "ranked@players.invalid"},
                                               {"Password", kPassword}}
                                        : json{{"TitleId", "VANTOR"},
                                               {"Username", "ranked"},
                                               {"Email", "ranked@players.invalid"},
                                               {"Password", kPassword},
                                               {"DisplayName", "Ranked"}};
        ASSERT_TRUE(
            callAndWait(registered ? "LoginWithEmailAddress" : "RegisterPlayFabUser", request));
        playerId_ = client_->signedInPlayerId();
        ASSERT_FALSE(playerId_.empty());
    }
    std::optional<json> callAndWait(const std::string& call, json request) {
        return testsupport::callAndWait(*client_, call, std::move(request), [&] { fx.frames(1); });
    }
    template <typename Done>
    void waitFor(Done done) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (!done() && std::chrono::steady_clock::now() < end) {
            client_->pump();
            fx.frames(1);
            std::this_thread::sleep_for(2ms);
        }
    }
    RankedGameManager& ranked() { return *RankedGameManager::instance; }
    // Opens the board and waits for the server's game.
    void openBoard() {
        fx.open("Game");
        waitFor([&] { return ranked().ticket().has_value(); });
    }
    // Boards until the bot clears a Vantor game on the server's seed; the game, not yet sent.
    PlayedGame playRankedGame() {
        // The bot clears about one Vantor game in forty with the obstacles on: 400 fail together
        // about once in thirty thousand.
        for (int tries = 0; tries < 400; ++tries) {
            openBoard();
            if (!ranked().ticket()) return {};
            const std::uint32_t seed = ranked().seedFor(kVantor, 1);
            PlayedGame game = playOn(seed);
            // The game took its time on the server's clock too.
            serverNowMs_ += game.end.nowMs + 1000;
            if (rules::rankedValueOf(game.end)) return game;
        }
        return {};
    }
    int vantorStatistic() {
        const auto reply = callAndWait("GetPlayerStatistics", json::object());
        if (!reply) return -1;
        for (const json& s : (*reply)["Statistics"])
            if (s["StatisticName"] == "Vantor") return s["Value"].get<int>();
        return 0;
    }
    size_t unsentGames() {
        const auto unsent = ranked::unsentFromText(fx.record().unsentGames);
        const auto own = unsent.find(playerId_);
        return own == unsent.end() ? 0 : own->second.size();
    }
    void settle() {
        waitFor([&] { return client_->pendingCount() == 0; });
        fx.frames(2);
    }

    static constexpr const char* kPassword = "a long password for the ranked test";
    testing::ShellFixture fx;
    std::filesystem::path dir_;
    CurlHttpClient http_;
    std::unique_ptr<EmbeddedBackend> server_;
    std::unique_ptr<BackendClient> client_;
    std::string playerId_;
    ScriptedGoogleSignIn* google_ = nullptr;
    std::atomic<std::int64_t> serverNowMs_{std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count()};
};

TEST_F(RankedPlayOnline, AGameOnTheServersSeedIsRankedWithTheScoreItReached) {
    const PlayedGame game = playRankedGame();
    ASSERT_TRUE(game.replay);
    EXPECT_TRUE(ranked().playingRanked());
    ranked().finished(game.replay, game.end);
    EXPECT_EQ(ranked().note, "rank_sending");
    // The platform's leaderboard hears of the score only once the server has ranked it.
    const auto posted = [&] {
        return std::count_if(google_->calls.begin(), google_->calls.end(),
                             [](const std::string& c) { return c.rfind("score ", 0) == 0; });
    };
    EXPECT_EQ(posted(), 0);
    settle();
    EXPECT_EQ(ranked().note, "rank_done");
    EXPECT_EQ(unsentGames(), 0u);
    EXPECT_EQ(vantorStatistic(), game.end.score);
    ASSERT_EQ(posted(), 1);
    EXPECT_EQ(google_->calls.back().rfind("score " + std::to_string(game.end.score), 0), 0u)
        << google_->calls.back();
}

TEST_F(RankedPlayOnline, ALostReplyOrAServerThatIsDownLosesNothingAndCountsTheGameOnce) {
    const PlayedGame first = playRankedGame();
    ASSERT_TRUE(first.replay);
    // The server ranks the game, and its answer is lost on the way.
    client_->loseReplies(true);
    ranked().finished(first.replay, first.end);
    settle();
    client_->loseReplies(false);
    EXPECT_EQ(ranked().note, "rank_later");
    EXPECT_EQ(unsentGames(), 1u);
    EXPECT_EQ(vantorStatistic(), first.end.score);  // it counted

    // The next board sends it again: counted already, so it goes, and the value stays.
    openBoard();
    settle();
    EXPECT_EQ(unsentGames(), 0u);
    EXPECT_EQ(vantorStatistic(), first.end.score);

    // A game ends while the server is down: it is kept, and ranked once the server is back.
    PlayedGame second = playRankedGame();
    ASSERT_TRUE(second.replay);
    server_.reset();
    ranked().finished(second.replay, second.end);
    waitFor([&] { return ranked().note != "rank_sending"; });
    EXPECT_EQ(ranked().note, "rank_later");
    EXPECT_EQ(unsentGames(), 1u);
    fx.engine->loadSceneNow("__none__");
    startServer();
    openBoard();
    settle();
    EXPECT_EQ(unsentGames(), 0u);
    EXPECT_EQ(vantorStatistic(), std::max(first.end.score, second.end.score));
}

TEST_F(RankedPlayOnline, AGameStartedBeforeTheServersGameCameOrAGuestsIsNotRanked) {
    // The board starts in the frame it opens, before the server's game has come.
    fx.open("Game");
    EXPECT_EQ(ranked().seedFor(kVantor, 77), 77u);
    settle();
    EXPECT_FALSE(ranked().ticket());  // come too late, and not kept for a later game
    const PlayedGame early = playOn(77);
    ranked().finished(early.replay, early.end);
    EXPECT_EQ(ranked().note, "rank_late");  // online, but the server's game came late
    EXPECT_EQ(unsentGames(), 0u);

    // With the server down there is no game to wait for: the board is played offline.
    server_.reset();
    fx.open("Game");
    settle();
    EXPECT_EQ(ranked().seedFor(kVantor, 79), 79u);
    const PlayedGame offline = playOn(79);
    ranked().finished(offline.replay, offline.end);
    EXPECT_EQ(ranked().note, "rank_offline");
    EXPECT_EQ(unsentGames(), 0u);
    startServer();

    // A guest's game asks the server for nothing and sends nothing.
    fx.record().login = 1;
    fx.open("Game");
    settle();
    EXPECT_FALSE(ranked().ticket());
    EXPECT_EQ(ranked().seedFor(kVantor, 78), 78u);
    const PlayedGame guest = playOn(78);
    ranked().finished(guest.replay, guest.end);
    EXPECT_EQ(ranked().note, "");
    settle();
    EXPECT_EQ(unsentGames(), 0u);
    EXPECT_EQ(vantorStatistic(), 0);
}

}  // namespace
}  // namespace vantor
